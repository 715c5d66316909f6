/*
 * Drives the batch conversion window through a headless app. FrmBatchCon opens from the main
 * window's CmdBatch and hides that window, and it reads and stores its options in the Convert
 * profile section. It checks Start's inputs in a fixed order and converts each listed file into
 * the output folder under a free name. It logs every problem to a file and then opens that file.
 * During a run, a Meanwhile timer acts as a user whose clicks must change nothing. Each expected
 * message box or dialog is scripted on the app before the click that raises it.
 */
#include "common/ini_file.h"
#include "convert/conversion.h"
#include "convert/frm_batch_con.h"
#include "convert/frm_smi_settings.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::HeadlessTest;
using ::testing::IsEmpty;
using testing::readBytes;
using testing::writeBytes;

// Title of the boxes that refuse a Start or report a log that could not be written.
constexpr const char *CheckTitle = "Lyrics and Subtitle File Type Conversion";
constexpr const char *SomeFailed = "Conversion completed with some files failing.";
// The source most tests convert: two timed lines, each followed by CR LF.
constexpr const char *TwoLines = "[00:01.00]One\r\n[00:02.00]Two\r\n";
constexpr Color White = rgb(255, 255, 255);
constexpr Color Orange = rgb(255, 128, 0);

// Lines joined by CR LF, with none after the last.
std::string lines(const std::vector<std::string> &texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i)
        joined += (i ? "\r\n" : "") + texts[i];
    return joined;
}

// Acts once at the first pass of pending events after it is armed, as a user who clicks while a
// run lets events through.
class Meanwhile : public Form {
public:
    // The timer turns itself off before the action, so it fires once even when the action itself
    // lets events through again.
    Meanwhile() {
        Tick.setInterval(1);
        Tick.onTimer = [this] {
            Tick.setEnabled(false);
            action_();
        };
    }
    void arm(std::function<void()> action) {
        action_ = std::move(action);
        Tick.setEnabled(true);
    }
    Timer Tick;

private:
    std::function<void()> action_;
};

class BatchConvert : public HeadlessTest {
protected:
    void SetUp() override {
        // Each test starts with help.chm in the program folder and an empty lyrics folder for its
        // sources.
        writeBytes(app.folder() / "help.chm", "help");
        fs::create_directory(dir);
    }

    // Opened from the main window, as a user opens it.
    FrmBatchCon &open() {
        // Clicking the main window's CmdBatch loads the batch window; find returns the instance
        // now loaded.
        app.show<FrmMain>().CmdBatch.click();
        return *app.find<FrmBatchCon>();
    }
    std::string file(const std::string &name, const std::string &content = TwoLines) {
        const std::string path = (dir / name).string();
        writeBytes(path, content);
        return path;
    }
    std::string in(const std::string &name) const { return (dir / name).string(); }
    // Includes the trailing slash the window keeps in its output box.
    std::string folder() const { return dir.string() + "/"; }
    std::string logPath() const { return app.path(FrmBatchCon::LogFileName); }

    // The list, the type and the folder, ready to start.
    FrmBatchCon &ready(const std::vector<std::string> &files, int type = TargetSrt) {
        // Dropped files fill the list, and clicking a type label chooses that type.
        FrmBatchCon &w = open();
        w.ListIn.dropFiles(files);
        w.LblType[type].click();
        w.TxtSavePath.setText(folder());
        return w;
    }
    // Start, answered by the final message.
    void start(FrmBatchCon &w, const std::string &message) {
        // The final message box comes up inside the click, so it has to be expected first.
        app.expectMessage(message, Icon::Information);
        w.CmdStart.click();
    }
    // Start on a run with entries: the final message, then the log opened.
    void startWithEntries(FrmBatchCon &w) {
        // Counted before the run, so that exactly one document, the log, is opened by it.
        const std::size_t opened = app.openedDocuments().size();
        start(w, SomeFailed);
        EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
        ASSERT_EQ(app.openedDocuments().size(), opened + 1);
        EXPECT_EQ(app.openedDocuments().back(), logPath());
    }
    // The log's entries, each on a line of its own.
    std::string entriesOfLog() const {
        const std::string log = readBytes(logPath());
        const std::string head = "*/ \r\n\r\n";
        return log.substr(log.find(head) + head.size());
    }

    // app belongs to HeadlessTest, so it exists before this member is set.
    fs::path dir = app.folder() / "lyrics";
};

TEST_F(BatchConvert, OpensWithItsCaptionsAndTheOptionsLastStored) {
    // KeepOffset stored as 2 opens its box unchecked. KeepHeader is not stored, and the header box
    // opens checked.
    writeProfile(app, "Convert", "Lastline", "2.5");
    writeProfile(app, "Convert", "Frame", "0");
    writeProfile(app, "Convert", "KeepOffset", "2");
    FrmBatchCon &w = open();
    EXPECT_FALSE(app.find<FrmMain>()->visible());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.caption(), "Batch Convert - Sorvanta");
    EXPECT_EQ(w.LblTypeTip.text(), "Target Filetype:");
    const char *captions[] = {"TXT File",           "LRC File",
                              "SRT File",           "SSA File",
                              "KSC File",           "SNC File",
                              "UTF File",           "KRC File",
                              "QLY File",           "Single-line SMI File",
                              "Dual-line SMI File", "SRT File using frame rate"};
    for (int i = 0; i < TargetTypeCount; ++i) {
        EXPECT_EQ(w.LblType[i].text(), captions[i]);
        EXPECT_EQ(w.LblType[i].foreColor(), White);
    }
    EXPECT_EQ(w.LblListTip.text(), "File list:");
    EXPECT_EQ(w.CmdOpen.text(), "Add Files");
    EXPECT_EQ(w.CmdRemove.text(), "Remove");
    EXPECT_EQ(w.LblOptionTip.text(), "Conversion Options");
    EXPECT_EQ(w.LblSmiOptions.text(), "SMI Options");
    EXPECT_EQ(w.LblTipLastline.text(), "Last line lasts (sec)");
    EXPECT_EQ(w.LblTipFrame.text(), "Frame rate (Range 1-30)");
    EXPECT_EQ(w.LblOutPath.text(), "Output path");
    EXPECT_EQ(w.CmdSaveBrowse.text(), "Browse");
    EXPECT_EQ(w.LblProgress.text(), "Progress");
    EXPECT_EQ(w.ProgressBar1.value(), 0);
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_EQ(w.CmdExit.text(), "Exit");
    EXPECT_TRUE(w.ListIn.visible());
    EXPECT_FALSE(w.ListInShow.visible());
    EXPECT_EQ(w.TxtSavePath.text(), "");

    // Stored values, a stored 0 taken as the default, the unchecked button's caption.
    EXPECT_EQ(w.TxtLastline.text(), "2.5");
    EXPECT_EQ(w.TxtFrame.text(), "25");
    EXPECT_EQ(w.ChkHeader.value(), 1);
    EXPECT_EQ(w.ChkHeader.text(), "Keep Header Info");
    EXPECT_EQ(w.ChkOffset.value(), 0);
    EXPECT_EQ(w.ChkOffset.text(), "Ignore Offset");

    // The number boxes take digits, Backspace and the point; the buttons swap their captions.
    w.TxtFrame.setText("");
    // 2x4,.5- leaves 24.5, which Exit later stores as Frame.
    w.TxtFrame.type("2x4,.5-");
    EXPECT_EQ(w.TxtFrame.text(), "24.5");
    // Exit below stores the header box, now unchecked, as 2, and the offset box, now checked, as
    // 1.
    w.ChkHeader.click();
    EXPECT_EQ(w.ChkHeader.text(), "Remove Header Info");
    w.ChkOffset.click();
    EXPECT_EQ(w.ChkOffset.text(), "Keep Offset");

    w.LblSmiOptions.click();
    const FrmSmiSettings *smi = app.find<FrmSmiSettings>();
    ASSERT_TRUE(smi);
    EXPECT_TRUE(smi->visible());
    EXPECT_EQ(smi->startPosition(), StartPosition::BesideOwner);

    // Exit stores the options in the section both conversion windows read, and brings the main
    // window back.
    w.CmdExit.click();
    EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_EQ(readProfile(app, "Convert", "Frame"), "24.5");
    EXPECT_EQ(readProfile(app, "Convert", "KeepHeader"), "2");
    EXPECT_EQ(readProfile(app, "Convert", "KeepOffset"), "1");
}

// Each refused Start names what is missing, in this order, and leaves the window as it was.
TEST_F(BatchConvert, StartChecksInOrder) {
    // Lastline 3600.001 is just past 3600. Frames 0, 31 and 99999 lie outside 1 to 30. A folder of
    // blanks counts as none.
    struct Case {
        bool files;
        int type;
        const char *folder;
        const char *lastline;
        const char *frame;
        const char *message;
    } cases[] = {
        {false, -1, "", "5", "25", "Please add files to the list before conversion!"},
        {true, -1, "", "5", "25", "Please choose the target file type!"},
        {true, TargetSrt, "", "5", "25", "Please choose the output folder!"},
        {true, TargetSrt, "  ", "5", "25", "Please choose the output folder!"},
        {true, TargetSrt, "/out", "3600.001", "25",
         "Please input right value!\rLast line lasts for ? sec. Range 0~3600"},
        {true, TargetSrt, "/out", "5", "31", "Please input right value!\rFrame rate Range 1~30"},
        {true, TargetSrt, "/out", "5", "0", "Please input right value!\rFrame rate Range 1~30"},
        {true, TargetSrt, "/out", "5", "99999", "Please input right value!\rFrame rate Range 1~30"},
    };
    const std::string source = file("a.lrc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        FrmBatchCon &w = open();
        if (c.files)
            w.ListIn.addItem(source);
        if (c.type >= 0)
            w.LblType[c.type].click();
        w.TxtSavePath.setText(c.folder);
        w.TxtLastline.setText(c.lastline);
        w.TxtFrame.setText(c.frame);
        app.expectMessage(c.message, Icon::Exclamation, CheckTitle);
        w.CmdStart.click();
        EXPECT_TRUE(w.visible());
        EXPECT_TRUE(w.ListIn.visible());
        EXPECT_EQ(w.ListIn.listCount(), c.files ? 1 : 0);
        EXPECT_FALSE(fs::exists(in("a.srt")));
        // Each case opens a fresh window and leaves by Exit, so nothing carries over into the next
        // case.
        w.CmdExit.click();
    }
}

// A frame rate that an earlier Start took does not stand in for one too large to hold.
TEST_F(BatchConvert, FrameRateTooLargeIsRefusedAfterAnEarlierStart) {
    FrmBatchCon &w = ready({file("a.lrc")});
    // The first Start is refused at the last-line check, which comes before the frame check.
    w.TxtLastline.setText("4000");
    app.expectMessage("Please input right value!\rLast line lasts for ? sec. Range 0~3600",
                      Icon::Exclamation, CheckTitle);
    w.CmdStart.click();
    w.TxtLastline.setText("5");
    // 65536 is beyond sixteen bits. The Start is refused rather than run with the 25 the window
    // opened with.
    w.TxtFrame.setText("65536");
    app.expectMessage("Please input right value!\rFrame rate Range 1~30", Icon::Exclamation,
                      CheckTitle);
    w.CmdStart.click();
    EXPECT_FALSE(fs::exists(in("a.srt")));
}

TEST_F(BatchConvert, FolderTypedWithoutSlashGetsOneAtStart) {
    FrmBatchCon &w = ready({file("a.lrc")});
    // The folder is typed without a trailing slash; Start adds one, and the output lands in the
    // lyrics folder.
    w.TxtSavePath.setText(dir.string());
    start(w, "1 file(s) converted successfully!");
    EXPECT_TRUE(fs::exists(in("a.srt")));
}

TEST_F(BatchConvert, ThreeFilesChosenAtOnceFillTheListAndTheOutputBox) {
    const std::vector<std::string> chosen = {file("a.lrc"), file("b.lrc"), file("c.lrc")};
    FrmBatchCon &w = open();
    w.TxtSavePath.setText("/elsewhere/");
    // The dialog opens in the output folder while the list is empty, then where its last file is.
    app.expectOpenMultiple(chosen).title("Open").filter(SourceFilter).folder("/elsewhere/");
    w.CmdOpen.click();
    EXPECT_EQ(w.ListIn.items(), chosen);
    // The output box takes the folder of the chosen files, with its slash.
    EXPECT_EQ(w.TxtSavePath.text(), folder());

    // A cancelled dialog changes nothing.
    w.TxtSavePath.setText("/elsewhere/");
    // With files listed, the dialog opens at the last one, c.lrc. Cancelling leaves the list and
    // the box alone.
    app.expectOpenMultiple({}).folder(in("c.lrc")).cancel();
    w.CmdOpen.click();
    EXPECT_EQ(w.ListIn.items(), chosen);
    EXPECT_EQ(w.TxtSavePath.text(), "/elsewhere/");

    w.TxtSavePath.setText(folder());
    w.LblType[TargetSrt].click();
    start(w, "3 file(s) converted successfully!");
    // Both lines come out as SRT entries. The last one ends 5 seconds after its start,
    // 00:00:02,009 to 00:00:07,009.
    for (const char *name : {"a.srt", "b.srt", "c.srt"})
        EXPECT_EQ(readBytes(in(name)), "1\r\n00:00:01,009 --> 00:00:02,000\r\nOne\r\n\r\n"
                                       "2\r\n00:00:02,009 --> 00:00:07,009\r\nTwo\r\n\r\n")
            << name;
    EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    // A run with no problem writes no log and opens nothing; the window closes and the main window
    // returns.
    EXPECT_FALSE(fs::exists(logPath()));
    EXPECT_THAT(app.openedDocuments(), IsEmpty());
}

// Missing file, unknown extension, failing read and existing target: every file is tried, and
// the log holds one line per problem under its head.
TEST_F(BatchConvert, LogRecordsEveryProblemOfTheRun) {
    const std::string song = file("song.lrc");
    writeBytes(in("song.srt"), "keep me");
    const std::string notes = file("notes.doc");
    fs::create_directory(in("bad.lrc"));
    const std::string last = file("last.lrc");
    // An older, longer log. The expected bytes below show that the new log replaces it whole, with
    // no old tail left.
    writeBytes(logPath(), "an older log that is longer than the new one will be, by far");
    FrmBatchCon &w = ready({song, in("missing.lrc"), notes, in("bad.lrc"), last});
    // The log shows the date month-day-year, and the half second of the time of day is dropped.
    app.setToday({2026, 3, 7});
    app.setTimeOfDay(13 * 3600 + 5 * 60 + 9.5);
    startWithEntries(w);

    const std::string error = " ,the following error occured:";
    // song.srt exists, so song goes to song-new.srt. missing.lrc is not there, and notes.doc has
    // no supported type. bad.lrc is a folder and gives two lines: one for the unsupported source
    // and one for the failed load.
    EXPECT_EQ(
        readBytes(logPath()),
        lines({"/* ", "    Sorvanta  Batch Convert Log File",
               "    Date & Time: 03-07-2026 13:05:09", "*/ ", "",
               "Target output file exists, save as:" + in("song-new.srt"),
               "No such source file:" + in("missing.lrc"),
               "When converting the file " + notes + error + "Source file format not supported!",
               "When converting the file " + in("bad.lrc") + error + "Unsupported Source LRC File!",
               "When converting the file " + in("bad.lrc") + error +
                   "Error loading source file. Conversion Failed!"}));
    // The existing target keeps its bytes, and song-new.srt equals what last.lrc, which has the
    // same content, produced.
    EXPECT_EQ(readBytes(in("song.srt")), "keep me");
    EXPECT_EQ(readBytes(in("song-new.srt")), readBytes(in("last.srt")));
    EXPECT_FALSE(fs::exists(in("missing.srt")));
    EXPECT_FALSE(fs::exists(in("notes.srt")));
    EXPECT_FALSE(fs::exists(in("bad.srt")));
}

TEST_F(BatchConvert, FailedWritesAreLoggedWithTheWritersMessage) {
    FrmBatchCon &w = ready({file("a.lrc")}, TargetKrc);
    // A KRC target is written into gone/, a folder that does not exist.
    w.TxtSavePath.setText(folder() + "gone/");
    startWithEntries(w);
    const std::string failed =
        "When converting the file " + in("a.lrc") + " ,the following error occured:";
    // A failed write logs the writer's own message, then the general failure line.
    EXPECT_EQ(entriesOfLog(), lines({failed + "Error writing KRC File!",
                                     failed + "Error writing Target File. Conversion Failed!"}));
}

TEST_F(BatchConvert, CleanRunReportsItsCountAndLeavesTheOldLog) {
    writeBytes(logPath(), "old log");
    FrmBatchCon &w = ready(
        {file("a.lrc"), file("b.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n")}, TargetLrc);
    w.TxtSavePath.setText(folder() + "out/");
    fs::create_directory(dir / "out");
    start(w, "2 file(s) converted successfully!");
    EXPECT_TRUE(fs::exists(dir / "out" / "a.lrc"));
    EXPECT_TRUE(fs::exists(dir / "out" / "b.lrc"));
    // With no problems, the old log is neither replaced nor opened.
    EXPECT_EQ(readBytes(logPath()), "old log");
    EXPECT_THAT(app.openedDocuments(), IsEmpty());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
}

// Converting into the source's own folder and type: the source is never written over, and each
// run takes the next free name.
TEST_F(BatchConvert, ExistingTargetsGiveFreeNames) {
    const std::string source = file("x.lrc", "[00:01.00]One\r\n");
    // The first run finds x.lrc taken by the source itself and saves as x-new.lrc. The second run
    // finds that name taken too and saves as x-new-new.lrc.
    for (const char *name : {"x-new.lrc", "x-new-new.lrc"}) {
        SCOPED_TRACE(name);
        FrmBatchCon &w = ready({source}, TargetLrc);
        startWithEntries(w);
        EXPECT_EQ(entriesOfLog(), "Target output file exists, save as:" + in(name));
        EXPECT_TRUE(fs::exists(in(name)));
        EXPECT_EQ(readBytes(source), "[00:01.00]One\r\n");
    }
}

TEST_F(BatchConvert, AnUnwritableLogIsReportedAndNotOpened) {
    // A folder standing where the log should be makes the log unwritable.
    fs::create_directory(logPath());
    FrmBatchCon &w = ready({in("missing.lrc")});
    // The box names the path. The run still ends with its final message, and nothing is opened.
    app.expectMessage("Can't write the batch log file:\r" + logPath(), Icon::Exclamation,
                      CheckTitle);
    start(w, SomeFailed);
    EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
    EXPECT_THAT(app.openedDocuments(), IsEmpty());
}

// The desktop has no viewer for the log, or it fails: the user learns where the log is.
TEST_F(BatchConvert, ALogThatNoViewerShowsIsNamedInAMessage) {
    FrmBatchCon &w = ready({in("missing.lrc")});
    // The document opener reports failure, yet the open is still attempted once, with the log's
    // path.
    app.setOpenDocumentFails(true);
    app.expectMessage(SomeFailed, Icon::Information);
    app.expectMessage("The batch log could not be shown. It is saved as:\r" + logPath(),
                      Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_THAT(app.openedDocuments(), ElementsAre(logPath()));
    EXPECT_EQ(entriesOfLog(), "No such source file:" + in("missing.lrc"));
}

TEST_F(BatchConvert, DropsFillTheListAndTheOutputBox) {
    FrmBatchCon &w = open();
    // The list takes duplicates and files that do not exist, appended in drop order.
    w.ListIn.dropFiles({in("b.lrc"), "/nowhere/a.txt"});
    w.ListIn.dropFiles({in("b.lrc")});
    EXPECT_THAT(w.ListIn.items(), ElementsAre(in("b.lrc"), "/nowhere/a.txt", in("b.lrc")));

    // A file stands for its folder; a folder gets its slash.
    struct Case {
        std::string dropped;
        std::string folder;
    } cases[] = {
        {file("a.lrc"), folder()},
        {dir.string(), folder()},
        {folder(), folder()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dropped);
        w.TxtSavePath.setText("");
        // Only the first dropped path is used, and /tmp is ignored. A file gives its folder and a
        // folder gets its slash; the caret ends after the text.
        w.TxtSavePath.dropFiles({c.dropped, "/tmp"});
        EXPECT_EQ(w.TxtSavePath.text(), c.folder);
        EXPECT_EQ(w.TxtSavePath.selStart(), static_cast<int>(c.folder.size()));
    }
}

TEST_F(BatchConvert, FolderChooserFillsTheOutputBox) {
    FrmBatchCon &w = open();
    const char *prompt = "Please choose the folder to save...";
    // The box is empty, so the chooser opens at no folder. The chosen lyrics folder gets its slash
    // in the box.
    app.expectFolder(prompt, dir.string()).folder("");
    w.CmdSaveBrowse.click();
    EXPECT_EQ(w.TxtSavePath.text(), folder());
    // The chooser opens at the folder in the box.
    app.expectFolder(prompt, "").folder(folder()).cancel();
    w.CmdSaveBrowse.click();
    EXPECT_EQ(w.TxtSavePath.text(), folder());
    // The root is taken as /, with no second slash.
    app.expectFolder(prompt, "/");
    w.CmdSaveBrowse.click();
    EXPECT_EQ(w.TxtSavePath.text(), "/");
}

TEST_F(BatchConvert, RemoveTakesTheSelectedFile) {
    FrmBatchCon &w = open();
    w.ListIn.dropFiles({"/a.lrc", "/b.lrc", "/c.lrc"});
    // With nothing selected, Remove does nothing.
    w.CmdRemove.click();
    EXPECT_EQ(w.ListIn.listCount(), 3);
    w.ListIn.select(1);
    w.CmdRemove.click();
    EXPECT_THAT(w.ListIn.items(), ElementsAre("/a.lrc", "/c.lrc"));
}

TEST_F(BatchConvert, TheChosenTypeTurnsOrange) {
    FrmBatchCon &w = open();
    w.LblType[TargetSrt].click();
    w.LblType[TargetSmiDual].click();
    for (int i = 0; i < TargetTypeCount; ++i) {
        // Only the chosen label is orange and bold; choosing another turns the first back to
        // white.
        EXPECT_EQ(w.LblType[i].foreColor(), i == TargetSmiDual ? Orange : White) << i;
        EXPECT_EQ(w.LblType[i].font().bold, i == TargetSmiDual) << i;
    }
    // Choosing a type puts nothing on the clipboard.
    EXPECT_THAT(app.clipboardHistory(), IsEmpty());
}

// While a run lets events through, the list, the type and Start stay as they were; Exit or the
// close box end the run after the file in hand, which closes the window as a finished run does.
TEST_F(BatchConvert, ARunIgnoresChangesAndStopsWhenClosed) {
    // Two ways to close mid-run. Exit's click goes through, while unloading, as the close box
    // does, is refused and returns false.
    const std::function<void(FrmBatchCon &)> closes[] = {
        [](FrmBatchCon &w) { EXPECT_TRUE(w.CmdExit.click()); },
        [](FrmBatchCon &w) { EXPECT_FALSE(w.unload()); },
    };
    for (const auto &close : closes) {
        // The folder is rebuilt for each pass, so that a.srt from the first pass does not push the
        // second pass to a free name.
        fs::remove_all(dir);
        fs::create_directory(dir);
        FrmBatchCon &w = ready({file("a.lrc"), file("b.lrc"), file("c.lrc")});
        w.ListIn.setListIndex(0);
        // The action runs at the first pass of events in the run. By then the list has given way
        // to ListInShow with the remaining b and c, and the bar stands at a third.
        app.form<Meanwhile>().arm([&] {
            EXPECT_FALSE(w.ListIn.visible());
            EXPECT_TRUE(w.ListInShow.visible());
            EXPECT_THAT(w.ListInShow.items(), ElementsAre(in("b.lrc"), in("c.lrc")));
            EXPECT_NEAR(w.ProgressBar1.value(), 100.0 / 3, 1e-9);
            EXPECT_TRUE(w.busy());
            // Start, Add Files, Remove, a type label, a dropped folder and Browse are all ignored.
            // The frame box still takes text, and its 24 is stored when the window closes.
            w.CmdStart.click();
            w.CmdOpen.click();
            w.CmdRemove.click();
            w.LblType[TargetTxt].click();
            EXPECT_EQ(w.LblType[TargetSrt].foreColor(), Orange);
            w.TxtSavePath.dropFiles({"/tmp"});
            w.CmdSaveBrowse.click();
            w.TxtFrame.setText("24");
            close(w);
            // Still loaded right after the close; the window unloads once the file in hand is
            // done.
            EXPECT_TRUE(app.isLoaded<FrmBatchCon>());
        });
        start(w, "1 file(s) converted successfully!");
        EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
        EXPECT_TRUE(app.find<FrmMain>()->visible());
        EXPECT_TRUE(fs::exists(in("a.srt")));
        // Only a.lrc was converted: b.lrc was never reached, and the ignored TXT choice wrote
        // nothing.
        EXPECT_FALSE(fs::exists(in("b.srt")));
        EXPECT_FALSE(fs::exists(in("a.txt")));
        EXPECT_EQ(readProfile(app, "Convert", "Frame"), "24");
    }
}

} // namespace
} // namespace sorvanta
