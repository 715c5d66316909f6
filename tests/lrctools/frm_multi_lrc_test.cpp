/*
 * Drives the LRC combine window as a user does, opening it from the main window's button, and
 * checks the combined text file byte for byte. Each test fills the source list by drop, the Open
 * dialog or addItem, sets the output path, queues the expected message boxes on the headless app
 * and only then clicks Start, because the expectations must be in place before the click shows
 * them. After a run the tests check that the window is unloaded, the main window is back, the
 * output path is on the clipboard, no work file is left, and the four options are stored in the
 * MultiLRC profile section as "1" or "2".
 */
#include "common/ini_file.h"
#include "lrctools/frm_multi_lrc.h"
#include "lrctools/lrc_tools_support.h"
#include "options/frm_options.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

using testing::LrcToolTest;
using testing::readBytes;
namespace fs = std::filesystem;

// Presses a button of another window from a timer, as a user does while a run lets events run.
class Presser : public Form {
public:
    // The handler turns the timer off before calling press, so one enabling gives exactly one
    // press even when press lets events run.
    Presser() {
        Tick.setInterval(5);
        Tick.onTimer = [this] {
            Tick.setEnabled(false);
            if (press)
                press();
        };
    }
    // Does nothing until a test enables it after setting press.
    Timer Tick;
    // Called from the tick; left empty, a tick does nothing.
    std::function<void()> press;
};

class FrmMultiLrcTest : public LrcToolTest {
protected:
    // Opens the combine window through the main window's CmdMultiLrc button, as the shared helper
    // checks.
    FrmMultiLrc &open() { return LrcToolTest::open<FrmMultiLrc>(&FrmMain::CmdMultiLrc); }

    // Sets all four option boxes together: line break, header, path and time label.
    void setOptions(FrmMultiLrc &w, bool all) {
        for (CheckBox *box : {&w.Chkkh, &w.Chkbl, &w.Chklj, &w.ChkTime})
            box->setValue(all ? 1 : 0);
    }

    // A source with title, singer and offset headers and its two entries out of time order; the
    // combined output sorts them and drops the offset line without applying it to the times.
    std::string first() {
        return song("one.lrc", "[ti:First]\r\n[ar:Me]\r\n[offset:500]\r\n[00:02.00]b\r\n"
                               "[00:01.00]a\r\n");
    }
    // Times past an hour and past a hundred minutes: [01:30:05.25] comes out as [90:05.25], and
    // sorting puts 99:59 before 100:01.
    std::string second() {
        return song("two.lrc", "[01:30:05.25]hours\r\n[100:01.50]long\r\n[99:59.00]before\r\n");
    }
    // Tags without hundredths, which are written back with ".00".
    std::string third() { return song("three.lrc", "[00:05]x\r\n[00:07]y\r\n"); }
};

TEST_F(FrmMultiLrcTest, CombinesThreeFilesWithEveryOption) {
    FrmMultiLrc &w = open();
    EXPECT_EQ(w.caption(), "LRC Combine - Sorvanta");
    EXPECT_EQ(w.LblTitle.text(), " Sorvanta - LRC Combine");
    EXPECT_EQ(w.Chkkh.text(), "No line break between lines");
    // Checking the line-break box changes its caption from the "No line break" text.
    setOptions(w, true);
    EXPECT_EQ(w.Chkkh.text(), "Line break between lines");
    EXPECT_EQ(w.ChkTime.text(), "Keep time label in LRC");
    // The sources are written first so that each listed path names a real file.
    const std::string one = first(), two = second(), three = third();
    w.ListIn.dropFiles({one, two});
    // The Open dialog answers with the third source; the expectation also checks the dialog's
    // title and filter.
    app.expectOpenMultiple({three}).title("Open").filter("LRC Lyrics Files (*.lrc)|*.lrc");
    w.CmdOpen.click();
    // The filler line ends every section, the last one included.
    w.TxtLine.setText("---");
    const std::string out = songPath("all.txt");
    // The output path can also be dropped onto its box.
    w.TxtSavePath.dropFiles({out});
    app.expectMessage("3 file(s) combined successfully!", Icon::Information);
    w.CmdStart.click();
    // With every option on, each section is the source path, the header lines, the sorted entries
    // with their labels, a blank line and the filler, and the sections follow the list order.
    EXPECT_EQ(readBytes(out), one +
                                  "\r\nSong:First\r\nSinger:Me\r\n[00:01.00]a\r\n[00:02.00]b\r\n"
                                  "\r\n---\r\n" +
                                  two +
                                  "\r\n[90:05.25]hours\r\n[99:59.00]before\r\n"
                                  "[100:01.50]long\r\n\r\n---\r\n" +
                                  three + "\r\n[00:05.00]x\r\n[00:07.00]y\r\n\r\n---\r\n");
    // A successful run closes the window and brings the main window back.
    EXPECT_FALSE(app.isLoaded<FrmMultiLrc>());
    EXPECT_TRUE(mainShown());
    EXPECT_EQ(app.clipboardText(), out);
    EXPECT_FALSE(workFileLeft());
    // The second temporary file is not left in the program folder either.
    EXPECT_FALSE(fs::exists(app.path("lrccon2.tmp")));
    for (const char *key : {"LineBreak", "KeepHeader", "KeepPath", "KeepLabel"})
        EXPECT_EQ(readProfile(app, "MultiLRC", key), "1") << key;

    // Reopening the window restores the stored options, with each checked box showing its checked
    // caption.
    FrmMultiLrc &again = open();
    EXPECT_EQ(again.Chklj.value(), 1);
    EXPECT_EQ(again.Chklj.text(), "Include source LRC path");
}

// With every option off, the entries run together, each followed by two spaces, and the section
// ends with two line breaks. The stored options are all "2".
TEST_F(FrmMultiLrcTest, RunsTogetherWithNoOption) {
    FrmMultiLrc &w = open();
    w.ListIn.addItem(first());
    w.TxtSavePath.setText(songPath("all.txt"));
    app.expectMessage("1 file(s) combined successfully!", Icon::Information);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("all.txt")), "a  b  \r\n\r\n");
    for (const char *key : {"LineBreak", "KeepHeader", "KeepPath", "KeepLabel"})
        EXPECT_EQ(readProfile(app, "MultiLRC", key), "2") << key;
}

// A missing source and a malformed one each get their own message, numbered from 1 by list
// position, and add nothing to the output; the third source alone makes it.
TEST_F(FrmMultiLrcTest, AFailedFileIsReportedAndLeavesNothingOfItself) {
    FrmMultiLrc &w = open();
    // One bad tag fails the whole file, its good first line included.
    const std::string bad = song("bad.lrc", "[00:01.00]a\r\n[00:0x.00]b\r\n");
    w.ListIn.dropFiles({songPath("gone.lrc"), bad, third()});
    w.TxtSavePath.setText(songPath("all.txt"));
    app.expectMessage("File No.1 failed to combine.\r\n(Path:" + songPath("gone.lrc") + ")",
                      Icon::Exclamation);
    app.expectMessage("File No.2 failed to combine.\r\n(Path:" + bad + ")", Icon::Exclamation);
    // With any failure, the summary replaces the success message.
    app.expectMessage("Conversion completed with some errors", Icon::Information);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("all.txt")), "x  y  \r\n\r\n");
    EXPECT_FALSE(app.isLoaded<FrmMultiLrc>());
    EXPECT_EQ(app.clipboardText(), songPath("all.txt"));
}

// Not one file of the run gave its section: the output holds what it held before, and a new name
// is not made. The messages are those of any run with failures.
TEST_F(FrmMultiLrcTest, ARunInWhichEveryFileFailsLeavesTheOutputAsItWas) {
    struct Case {
        const char *what;
        const char *old; // what the output holds before the run; nullptr: a new name
    };
    // One case where the output exists before the run and one where it does not.
    const Case cases[] = {
        {"an existing output", "kept\r\n"},
        {"a new name", nullptr},
    };
    const std::string bad = song("bad.lrc", "[00:01.00]a\r\n[00:0x.00]b\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = songPath("all.txt");
        // Removed first so that each case starts without whatever the earlier case left.
        fs::remove(out);
        // song() also creates the songs folder when it is missing.
        if (c.old)
            song("all.txt", c.old);
        // The window is opened for each case because the previous run unloaded it.
        FrmMultiLrc &w = open();
        w.ListIn.dropFiles({songPath("gone.lrc"), bad});
        w.TxtSavePath.setText(out);
        app.expectMessage("File No.1 failed to combine.\r\n(Path:" + songPath("gone.lrc") + ")",
                          Icon::Exclamation);
        app.expectMessage("File No.2 failed to combine.\r\n(Path:" + bad + ")", Icon::Exclamation);
        app.expectMessage("Conversion completed with some errors", Icon::Information);
        w.CmdStart.click();
        EXPECT_FALSE(app.isLoaded<FrmMultiLrc>());
        EXPECT_TRUE(mainShown());
        if (c.old)
            EXPECT_EQ(readBytes(out), c.old);
        else
            EXPECT_FALSE(fs::exists(out));
        // Counting every entry of the songs folder shows that nothing was written next to the
        // output under another name.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto &entry : fs::directory_iterator(songs))
            ++files;
        EXPECT_EQ(files, c.old ? 2u : 1u); // the bad source, and the output when it was there
        EXPECT_FALSE(workFileLeft());
        // Checks this case's queued expectations before the next case adds its own.
        app.verify();
    }
}

// Every refusal shows a message and keeps the window open. With neither set, the missing save path
// is the one reported.
TEST_F(FrmMultiLrcTest, RefusesARunThatCannotStartAndWritesNothing) {
    FrmMultiLrc &w = open();
    app.expectMessage("Please select TXT save path!", Icon::Exclamation);
    w.CmdStart.click();
    w.TxtSavePath.setText(songPath("all.txt"));
    app.expectMessage("Please add LRC source files!", Icon::Exclamation);
    w.CmdStart.click();

    // The output is one of the sources: that source would be lost.
    const std::string one = first();
    w.ListIn.addItem(one);
    w.ListIn.addItem(third());
    // The output reaches the first source through "/./", so the check must compare the files
    // named, not the text typed.
    w.TxtSavePath.setText(songs.string() + "/./one.lrc");
    app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
    w.CmdStart.click();
    // The refused run left the source untouched.
    EXPECT_EQ(readBytes(one), "[ti:First]\r\n[ar:Me]\r\n[offset:500]\r\n[00:02.00]b\r\n"
                              "[00:01.00]a\r\n");

    // The folder named does not exist, so the output cannot be written there.
    w.TxtSavePath.setText(songPath("no/such/folder.txt"));
    app.expectMessage("The folder of the target is unwritable, please select another location",
                      Icon::Exclamation);
    w.CmdStart.click();
    // After all the refusals the window is still loaded and its list still shown.
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(w.ListIn.visible());
}

TEST_F(FrmMultiLrcTest, ListAndOutputBoxesTakeWhatTheUserGives) {
    FrmMultiLrc &w = open();
    app.expectOpenMultiple({"/a/1.lrc", "/a/2.lrc"});
    w.CmdOpen.click();
    // A cancelled Open adds nothing.
    app.expectOpenMultiple({}).cancel();
    w.CmdOpen.click();
    w.ListIn.dropFiles({"/b/1.lrc"});
    w.CmdRemove.click(); // nothing selected
    // All three items remain, the dropped one included.
    EXPECT_EQ(w.ListIn.listCount(), 3);
    // Removing the selected first item keeps the others in their order.
    w.ListIn.select(0);
    w.CmdRemove.click();
    EXPECT_EQ(w.ListIn.items(), (std::vector<std::string>{"/a/2.lrc", "/b/1.lrc"}));

    // The Save dialog fills the output box and is checked for its title and filter.
    app.expectSave("/c/out.txt").title("Save").filter("TXT Text Files (*.txt)|*.txt");
    w.CmdSaveBrowse.click();
    EXPECT_EQ(w.TxtSavePath.text(), "/c/out.txt");
    // A cancelled Save keeps the path already in the box.
    app.expectSave("").cancel();
    w.CmdSaveBrowse.click();
    EXPECT_EQ(w.TxtSavePath.text(), "/c/out.txt");
}

TEST_F(FrmMultiLrcTest, ExitDuringARunStopsAfterTheFileInHand) {
    FrmMultiLrc &w = open();
    // The output already holds "kept", so any write to it would show.
    const std::string out = song("all.txt", "kept");
    w.ListIn.dropFiles({first(), second(), third()});
    w.TxtSavePath.setText(out);
    // A second window whose timer presses this window's buttons in the middle of the run.
    Presser &presser = app.show<Presser>();
    presser.press = [&] {
        // While the run lets events run, the list and the output stay as they are.
        w.CmdStart.click();
        w.ListIn.dropFiles({"/late.lrc"});
        w.TxtSavePath.type("x");
        // Exit during the run unloads the window once the file being combined is done.
        w.CmdExit.click();
    };
    // Enabled just before Start so that the tick falls inside the run.
    presser.Tick.setEnabled(true);
    w.CmdStart.click();
    EXPECT_FALSE(app.isLoaded<FrmMultiLrc>());
    EXPECT_TRUE(mainShown());
    // The stopped run did not replace the earlier output.
    EXPECT_EQ(readBytes(out), "kept");
    EXPECT_FALSE(workFileLeft());
}

} // namespace
} // namespace sorvanta
