#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/mode_bits.h"
#include "timing/frm_srt_sync.h"
#include "timing/frm_srt_sync_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace sorvanta {
namespace {

using testing::fixture;
using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

class FrmSrtSyncLoadTest : public HeadlessTest {
protected:
    void SetUp() override {
        fs::create_directories(movies);
        writeBytes(movie, "video");
        writeBytes(subtitle, fixture("subtitle.srt"));
    }

    // As a user meets it: the main window, then its Subtitle Timing button.
    FrmSrtSync_load &open() {
        writeBytes(app.path("help.chm"), "");
        app.show<FrmMain>().CmdSrtSync.click();
        FrmSrtSync_load *window = app.find<FrmSrtSync_load>();
        EXPECT_TRUE(window && window->visible());
        return *window;
    }

    void fill(FrmSrtSync_load &w, const std::string &video, const std::string &srt,
              const std::string &target) {
        w.TxtFile.setText(video);
        w.TxtFileSrt.setText(srt);
        w.TxtSave.setText(target);
    }

    void expectRefusal(const std::string &text) { app.expectMessage(text, Icon::Exclamation); }

    fs::path movies = app.folder() / "movies";
    std::string movie = (movies / "movie.avi").string();
    std::string subtitle = (movies / "Song.SRT").string();
    std::string target = (movies / "timed.srt").string();
};

TEST_F(FrmSrtSyncLoadTest, OpensFromTheMainWindowAndLeavesBackToIt) {
    FrmSrtSync_load &w = open();
    EXPECT_EQ(w.caption(), "SRT Timing - Step 1 - Sorvanta");
    EXPECT_EQ(w.borderStyle(), BorderStyle::FixedSingle);
    EXPECT_FALSE(w.minButton() || w.maxButton());
    EXPECT_EQ(w.LblTip.text(), "Source Video File");
    EXPECT_EQ(w.LblTipSrt.text(), "Subtitle File");
    EXPECT_EQ(w.LblTipSave.text(), "Save Timed Subtitle File (SRT/SSA)");
    EXPECT_EQ(w.CmdBrowse.text(), "Browse");
    EXPECT_EQ(w.CmdNext.text(), "Next>");
    EXPECT_EQ(w.CmdExit.text(), "Exit");
    EXPECT_FALSE(app.find<FrmMain>()->visible());
    w.CmdExit.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync_load>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());

    app.find<FrmMain>()->CmdSrtSync.click();
    app.find<FrmSrtSync_load>()->unload(); // the close box
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
}

TEST_F(FrmSrtSyncLoadTest, DialogsFillTheBoxesAndCancelLeavesThem) {
    FrmSrtSync_load &w = open();
    app.expectOpen(movie).title("Open").filter("Audio or Video Files (*.*)|*.*");
    w.CmdBrowse.click();
    EXPECT_EQ(w.TxtFile.text(), movie);
    EXPECT_EQ(w.TxtFile.selStart(), static_cast<int>(movie.size()) - 1);

    app.expectOpen(subtitle).title("Open").filter(
        "All Supported Subtitle Files (*.srt, *.ssa, *.utf)|*.srt;*.ssa;*.utf"
        "|SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa"
        "|Ulead VideoStudio Subtitle Files (*.utf)|*.utf");
    w.CmdBrowseSrt.click();
    EXPECT_EQ(w.TxtFileSrt.text(), subtitle);

    app.expectOpen(target).title("Save as").filter(
        "SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa"
        "|Ulead VideoStudio Subtitle Files (*.utf)|*.utf");
    w.CmdBrowseSave.click();
    EXPECT_EQ(w.TxtSave.text(), target);

    app.expectOpen("").cancel();
    w.CmdBrowseSave.click();
    EXPECT_EQ(w.TxtSave.text(), target);
    EXPECT_FALSE(w.dlgCommonDialog3.fileMustExist); // a new name may be typed
}

TEST_F(FrmSrtSyncLoadTest, NextChecksInOrderAndLeavesTheBoxesAsTheyAre) {
    struct Case {
        const char *what;
        std::string video, srt, target;
        const char *message; // nullptr: refused by the answer No, without a message
        bool exists = false; // "Target file already exists, overwrite?" comes first, answered Yes
    };
    fs::create_directories(movies / "sub");
    fs::create_symlink(movies, app.folder() / "linked");
    const std::string existing = (movies / "existing.srt").string();
    const std::string notes = (movies / "notes.txt").string();
    // It may not hold the window: no reader ever comes to it.
    const std::string fifo = (movies / "fifo.srt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const char *unwritable =
        "The folder of the target is unwritable, please select another location";
    fs::create_directories(movies / "locked");
    const std::string lockedTarget = (movies / "locked" / "timed.srt").string();
    writeBytes(lockedTarget, "keep me too");
    fs::permissions(movies / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Files of the user's under every hidden name that a save of the target would give its file.
    for (int slot = 0; slot < 8; ++slot)
        writeBytes(movies / (".crowded.srt.part" + std::to_string(slot)), "notes");
    const std::string crowded =
        std::string(unwritable) +
        "\rAll eight hidden names that a save of this file gives its new file are taken. Delete "
        "this file, which an earlier save left or another program made, and save again:\r" +
        (movies / ".crowded.srt.part0").string();
    const Case cases[] = {
        {"an empty box", movie, subtitle, "", "Please fill every item before click 'Next'"},
        {"no video", "", subtitle, target, "Please fill every item before click 'Next'"},
        {"the same name in other letters", movie, subtitle, (movies / "song.srt").string(),
         "Target file cannot be the same as source file!"},
        {"the same file by a relative path", movie, subtitle,
         (movies / "sub" / ".." / "Song.SRT").string(),
         "Target file cannot be the same as source file!"},
        {"the same file through a linked folder", movie, subtitle,
         (app.folder() / "linked" / "Song.SRT").string(),
         "Target file cannot be the same as source file!"},
        {"the video as the target", movie, subtitle, movie,
         "Target file cannot be the same as source file!"},
        {"the video by a relative path", movie, subtitle,
         (movies / "sub" / ".." / "movie.avi").string(),
         "Target file cannot be the same as source file!"},
        {"an existing target, answered No", movie, subtitle, existing, nullptr, true},
        {"no subtitle by its last three letters", movie, notes, target,
         "Please select a subtitle file!"},
        {"a target in a folder that is not there", movie, subtitle,
         (movies / "gone" / "timed.srt").string(), unwritable},
        {"a FIFO", movie, subtitle, fifo, unwritable, true},
        {"a device", movie, subtitle, "/dev/null", unwritable, true},
        {"a folder", movie, subtitle, (movies / "sub").string(), unwritable, true},
        // The save makes its new file beside the target, which a read-only folder refuses.
        {"a writable file in a read-only folder", movie, subtitle, lockedTarget, unwritable, true},
        {"every hidden name beside the target taken", movie, subtitle,
         (movies / "crowded.srt").string(), crowded.c_str()},
    };
    writeBytes(existing, "keep me");
    writeBytes(notes, "text");
    testing::ModeBitsBind modeBits;
    FrmSrtSync_load &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(w, c.video, c.srt, c.target);
        if (c.exists)
            app.expectMessage("Target file already exists, overwrite?", Icon::Exclamation)
                .buttons(Buttons::YesNo)
                .answer(c.message ? Answer::Yes : Answer::No);
        if (c.message)
            expectRefusal(c.message);
        w.CmdNext.click();
        ASSERT_TRUE(app.isLoaded<FrmSrtSync_load>());
        EXPECT_TRUE(w.visible());
        EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
        EXPECT_EQ(w.TxtFile.text(), c.video);
        EXPECT_EQ(w.TxtFileSrt.text(), c.srt);
        EXPECT_EQ(w.TxtSave.text(), c.target);
        app.verify();
    }
    EXPECT_EQ(readBytes(subtitle), fixture("subtitle.srt"));
    EXPECT_EQ(readBytes(movie), "video");
    EXPECT_EQ(readBytes(existing), "keep me");
    EXPECT_EQ(readBytes(lockedTarget), "keep me too");
    EXPECT_EQ(std::distance(fs::directory_iterator(movies / "locked"), fs::directory_iterator()),
              1);
    fs::permissions(movies / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // The target's test comes before the subtitle's: an existing target answered No ends there.
    fill(w, movie, notes, existing);
    app.expectMessage("Target file already exists, overwrite?", Icon::Exclamation)
        .answer(Answer::No);
    w.CmdNext.click();
    EXPECT_EQ(readBytes(existing), "keep me");
}

// Next proves the target writable without emptying it: until a save replaces it, an existing
// target keeps what it holds, also when the timing is left unsaved or the program is killed.
TEST_F(FrmSrtSyncLoadTest, NextProvesTheTargetAndHandsOver) {
    struct Case {
        const char *what;
        std::string srtName;      // the subtitle, a copy of the SRT fixture or of the SSA one
        std::string targetName;   // an existing target is answered Yes
        const char *old;          // what an existing target holds; nullptr: a new name
        bool throughLink = false; // the target is a link to the file that holds `old`
    };
    const Case cases[] = {
        {"an SRT and an existing target", "a.srt", "old.srt", "old work"},
        {"an SSA in capitals", "b.SSA", "b-timed.ssa", nullptr},
        {"a UTF", "c.utf", "c-timed.srt", nullptr},
        {"srt without a dot", "dxsrt", "d-timed.srt", nullptr},
        {"a target of another kind", "e.srt", "e-timed.txt", nullptr},
        {"a link to an existing target", "f.srt", "f-link.srt", "linked work", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string srt = (movies / c.srtName).string();
        const bool ssa = c.srtName.ends_with("SSA");
        writeBytes(srt, fixture(ssa ? "subtitle.ssa" : "subtitle.srt"));
        const std::string out = (movies / c.targetName).string();
        if (c.old) {
            const fs::path file = c.throughLink ? movies / "f-real.srt" : fs::path(out);
            writeBytes(file, c.old);
            if (c.throughLink)
                fs::create_symlink(file, out);
            app.expectMessage("Target file already exists, overwrite?", Icon::Exclamation)
                .answer(Answer::Yes);
        }
        FrmSrtSync_load &w = open();
        fill(w, movie, srt, out);
        w.CmdNext.click();
        EXPECT_FALSE(app.isLoaded<FrmSrtSync_load>());
        FrmSrtSync *timing = app.find<FrmSrtSync>();
        ASSERT_TRUE(timing && timing->visible());
        EXPECT_EQ(timing->TxtSavefile.text(), out);
        EXPECT_EQ(timing->LblNumber.text(), ssa ? "No. 1  /  2 " : "No. 1  /  4 ");
        EXPECT_TRUE(fs::exists(out));
        const std::string before = c.old ? c.old : "";
        EXPECT_EQ(readBytes(out), before);

        // Left without saving: the target stays as it was and the main window comes back.
        app.expectMessage("Are you sure to fail to do SRT timing?", Icon::Exclamation)
            .buttons(Buttons::YesNo)
            .answer(Answer::Yes);
        timing->unload();
        EXPECT_EQ(readBytes(out), before);
        EXPECT_TRUE(app.find<FrmMain>()->visible());
        app.verify();
    }

    // The save replaces an existing target whole.
    const std::string out = (movies / "longer.srt").string();
    writeBytes(out, std::string(4000, 'x'));
    app.expectMessage("Target file already exists, overwrite?", Icon::Exclamation)
        .answer(Answer::Yes);
    FrmSrtSync_load &w = open();
    fill(w, movie, subtitle, out);
    w.CmdNext.click();
    app.expectMessage("SRT File Saved!\r" + out, Icon::Information);
    app.find<FrmSrtSync>()->CmdFinish.click();
    // As the subtitle was, but for the entry that ended before it started, which a player never
    // shows: it ends a second after its start, as it would once the window had shown it.
    EXPECT_EQ(readBytes(out), fixture("expected/untouched.srt"));
}

// A target name as long as the folder takes (250 bytes; the save's hidden name beside it would be
// longer, and is shortened) passes Next and saves, and nothing but the target is left beside it.
TEST_F(FrmSrtSyncLoadTest, ATargetNameAsLongAsTheFolderTakesSaves) {
    const std::string out = (movies / (std::string(246, 't') + ".srt")).string();
    FrmSrtSync_load &w = open();
    fill(w, movie, subtitle, out);
    w.CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync_load>());
    FrmSrtSync *timing = app.find<FrmSrtSync>();
    ASSERT_TRUE(timing && timing->visible());
    app.expectMessage("SRT File Saved!\r" + out, Icon::Information);
    timing->CmdFinish.click();
    EXPECT_EQ(readBytes(out), fixture("expected/untouched.srt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(movies), fs::directory_iterator()), 3);
}

TEST_F(FrmSrtSyncLoadTest, ASubtitleWithNothingToTimeKeepsTheUserHere) {
    struct Case {
        const char *what;
        std::string name;
        std::string bytes; // "<none>": no file there
        const char *message;
        const char *title;
    };
    const std::string ssa = fixture("subtitle.ssa");
    const Case cases[] = {
        {"an empty SRT", "empty.srt", "", "The subtitle holds no lines!", kProgramTitle},
        {"an SSA without events does not read", "bare.ssa", ssa.substr(0, ssa.find("Dialogue")),
         "Error Reading SSA File!", "Error!"},
        {"a subtitle that is not there", "gone.srt", "<none>", "Error Reading SRT File!", "Error!"},
        {"an SRT that does not read", "broken.srt", "1\r\nno time line\r\nText\r\n",
         "Error Reading SRT File!", "Error!"},
    };
    FrmSrtSync_load &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string srt = (movies / c.name).string();
        if (c.bytes != "<none>")
            writeBytes(srt, c.bytes);
        fill(w, movie, srt, target);
        if (fs::exists(target))
            app.expectMessage("Target file already exists, overwrite?", Icon::Exclamation)
                .answer(Answer::Yes);
        app.expectMessage(c.message, Icon::Exclamation, c.title);
        w.CmdNext.click();
        EXPECT_TRUE(w.visible());
        EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
        EXPECT_FALSE(app.find<FrmMain>()->visible());
        EXPECT_EQ(w.TxtFileSrt.text(), srt);
        EXPECT_EQ(w.TxtSave.text(), target);
        app.verify();
    }
}

} // namespace
} // namespace sorvanta
