/*
 * Drives the LRC and SRT step-1 line list editors through the same user-level scenarios, with one
 * value-parameterized suite over a table of what differs between them. Each test opens an editor
 * by clicking its button on the main window. It then checks captions, list editing, the resume
 * file kept between openings, import from a text file, the Next hand-off to step 2 and failed disk
 * writes. Message boxes and open dialogs are queued on the headless app before the click that
 * raises them. Two plain tests then check the LRC step-2 hand-off and the CR LF line list file.
 */
#include "makers/frm_lrc_1.h"
#include "makers/frm_lrc_2.h"
#include "makers/frm_srt_1.h"
#include "makers/frm_srt_2.h"
#include "makers/line_list_file.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::readBytes;
using testing::TestApp;
using testing::writeBytes;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// What tells the two editors apart, as a user meets them.
struct Editor {
    // Becomes the suffix of each generated test name, so it has to be a valid test-name fragment.
    const char *name;
    // Member pointer to the main window's button that opens this editor; open() applies it with .*
    // to the one FrmMain of the app.
    Button FrmMain::*open;
    // Gives the loaded step-1 form through its LineListEditor base; the tests expect null once the
    // editor has been unloaded.
    LineListEditor *(*find)(TestApp &);
    const char *caption;
    const char *tip;
    const char *addCaption;
    const char *openCaption;
    const char *filter;
    // File name in the app folder where a non-empty list is kept on leaving and offered on the
    // next opening.
    const char *resumeFile;
    const char *resumeQuestion;
    const char *clearQuestion;
    const char *importFailure;
    // Lines Next requires: 2 for LRC, 1 for SRT; with fewer, Next shows tooFewLines and the editor
    // stays open.
    int fewestLines;
    const char *tooFewLines;
    // Checks isLoaded before find, so find's result is dereferenced only when the step-2 form
    // exists.
    bool (*step2Shown)(TestApp &);
};

// The two rows differ in wording and spelling, so every string must match its own editor exactly;
// ValuesIn below runs each test once per row.
const Editor Editors[] = {
    {"Lrc", &FrmMain::CmdLrcMode1,
     [](TestApp &app) -> LineListEditor * { return app.find<FrmLrc_1>(); },
     "LRC Maker Mode 1 - Step 1 - Sorvanta",
     "Step 1  Please input the lyrics in the textbox below (Please input in order)", "Add",
     "From TXT file", "TXT Text File (*.txt)|*.txt", "makelrc.sav",
     "Would you like to continue with the last time's?", "Are your sure to clear?",
     "Error writing to the disk!", 2, "Please click 'Next' after inputing lyrics",
     [](TestApp &app) { return app.isLoaded<FrmLrc_2>() && app.find<FrmLrc_2>()->visible(); }},
    {"Srt", &FrmMain::CmdSrtMode1,
     [](TestApp &app) -> LineListEditor * { return app.find<FrmSrt_1>(); },
     "SRT Maker Mode 1 - Step 1 - Sorvanta",
     "Step 1  Please input subtitles in the textbox below (Please input in order)", "Add to list",
     "From TXT File", "TXT Text Files (*.txt)|*.txt", "makesrt.sav",
     "Would you like to continue with last time's?", "Are you sure to clear?", "Disk I/O Error!", 1,
     "Please input the subtitle before clicking next ",
     [](TestApp &app) { return app.isLoaded<FrmSrt_2>() && app.find<FrmSrt_2>()->visible(); }},
};

// Each test instance builds a fresh TestApp, so no form, profile or resume file carries over
// between tests or editors.
class LineListEditorTest : public ::testing::TestWithParam<Editor> {
protected:
    // Bound while the fixture is constructed, where GetParam already returns this instance's row.
    const Editor &editor = GetParam();
    TestApp app;

    void SetUp() override { writeBytes(app.path("help.chm"), ""); }

    FrmMain &main() { return app.form<FrmMain>(); }

    // The maker's button of the main window, as a user opens the editor.
    LineListEditor &open() {
        // Shows the main window only on the first opening; later openings reuse it, because
        // leaving an editor shows it again.
        if (!app.isLoaded<FrmMain>())
            app.show<FrmMain>();
        (main().*editor.open).click();
        LineListEditor *w = editor.find(app);
        EXPECT_TRUE(w && w->visible());
        return *w;
    }

    // Sets the box text directly and clicks Add for each entry in order, so an empty string adds
    // an empty item without any typing.
    static void add(LineListEditor &w, const Lines &lines) {
        for (const std::string &line : lines) {
            w.TxtLrc.setText(line);
            w.CmdAdd.click();
        }
    }

    std::string resumePath() const { return app.path(editor.resumeFile); }
};

// An empty editor hides the main window, Exit unloads it and shows the main window again, and with
// nothing in the list no resume file is written.
TEST_P(LineListEditorTest, OpensFromTheMainWindowAndLeavesBackToIt) {
    LineListEditor &w = open();
    EXPECT_EQ(w.caption(), editor.caption);
    EXPECT_EQ(w.LblTip.text(), editor.tip);
    EXPECT_EQ(w.CmdAdd.text(), editor.addCaption);
    EXPECT_EQ(w.CmdOpen.text(), editor.openCaption);
    EXPECT_EQ(w.CmdDelete.text(), "Remove");
    EXPECT_EQ(w.CmdNext.text(), "Next >");
    EXPECT_EQ(w.ListLrc.listCount(), 0);
    EXPECT_FALSE(main().visible());

    w.CmdExit.click();
    EXPECT_EQ(editor.find(app), nullptr);
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(fs::exists(resumePath())); // an empty list keeps nothing

    // No resume question is queued because the empty list left no file; unloading stands for the
    // close box.
    open().unload(); // the close box
    EXPECT_TRUE(main().visible());
}

// Covers Add by button and by Enter, then Up, Down and Remove with no selection, at the ends and
// in the middle, then Clear declined and accepted.
TEST_P(LineListEditorTest, TypedLinesAreAddedMovedRemovedAndCleared) {
    LineListEditor &w = open();
    w.TxtLrc.type("one");
    w.CmdAdd.click();
    // After Add the box is emptied and keeps the focus, so the next line can be typed at once.
    EXPECT_EQ(w.TxtLrc.text(), "");
    EXPECT_TRUE(w.TxtLrc.hasFocus());
    w.TxtLrc.type("two\r"); // Enter adds as the button does
    w.CmdAdd.click();       // an empty box adds an empty line
    w.TxtLrc.type("three\r");
    // Traced: "one" by button, "two" by Enter, "" by the button on an empty box, "three" by Enter.
    EXPECT_EQ(w.ListLrc.items(), (Lines{"one", "two", "", "three"}));

    // Without a selection, and at either end, nothing moves.
    w.CmdUp.click();
    w.CmdDown.click();
    w.CmdDelete.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"one", "two", "", "three"}));
    w.ListLrc.select(0);
    w.CmdUp.click();
    w.ListLrc.select(3);
    w.CmdDown.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"one", "two", "", "three"}));
    // The selection at index 3 survives the Down click that moved nothing.
    EXPECT_EQ(w.ListLrc.listIndex(), 3);

    // Up at index 3 swaps items 3 and 2, and the selection follows the moved item to index 2.
    w.CmdUp.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"one", "two", "three", ""}));
    EXPECT_EQ(w.ListLrc.listIndex(), 2);
    w.ListLrc.select(0);
    w.CmdDown.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"two", "one", "three", ""}));
    EXPECT_EQ(w.ListLrc.listIndex(), 1);
    // Remove deletes the selected item at index 1, which is "one" after the previous move.
    w.CmdDelete.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"two", "three", ""}));

    // Queued before the click that asks; No leaves all three items in place.
    app.expectMessage(editor.clearQuestion, Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdClear.click();
    EXPECT_EQ(w.ListLrc.listCount(), 3);
    app.expectMessage(editor.clearQuestion, Icon::Exclamation).answer(Answer::Yes);
    w.CmdClear.click();
    EXPECT_EQ(w.ListLrc.listCount(), 0);
}

TEST_P(LineListEditorTest, LeavingKeepsTheListAndTheNextOpeningOffersIt) {
    add(open(), {"first", "", "third"});
    editor.find(app)->CmdExit.click();
    // Each item is followed by CR LF, so the empty middle item is a bare CR LF: three items give
    // three line ends.
    EXPECT_EQ(readBytes(resumePath()), "first\r\n\r\nthird\r\n");
    EXPECT_TRUE(main().visible());

    // Queued before open because the question is asked while the editor opens, whenever the resume
    // file exists.
    app.expectMessage(editor.resumeQuestion, Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    LineListEditor &w = open();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"first", "", "third"}));
    // Taken back, the list stays in the file until it is kept again: a program killed meanwhile
    // loses nothing. Each close replaces the file with the list as it is then.
    EXPECT_EQ(readBytes(resumePath()), "first\r\n\r\nthird\r\n");
    add(w, {"fourth"});
    w.unload();
    EXPECT_EQ(readBytes(resumePath()), "first\r\n\r\nthird\r\nfourth\r\n");

    // Emptied, the list keeps nothing for next time.
    app.expectMessage(editor.resumeQuestion, Icon::Exclamation).answer(Answer::Yes);
    LineListEditor &emptied = open();
    app.expectMessage(editor.clearQuestion, Icon::Exclamation).answer(Answer::Yes);
    emptied.CmdClear.click();
    emptied.unload();
    // Unloading with an empty list removes the file left by the earlier closes.
    EXPECT_FALSE(fs::exists(resumePath()));

    // No starts empty, and the file is gone.
    add(open(), {"again"});
    editor.find(app)->unload();
    app.expectMessage(editor.resumeQuestion, Icon::Exclamation).answer(Answer::No);
    EXPECT_EQ(open().ListLrc.listCount(), 0);
    EXPECT_FALSE(fs::exists(resumePath()));
}

TEST_P(LineListEditorTest, AResumeFileThatCannotBeReadIsKeptUntilTheListChanges) {
    fs::create_directory(resumePath()); // opens, but reads nothing
    app.expectMessage(editor.resumeQuestion, Icon::Exclamation).answer(Answer::Yes);
    // After Yes the read fails, and a second, OK-only message follows during the same opening.
    app.expectMessage(
           "The list of last time could not be read.\rIt is kept until this list is changed.",
           Icon::Exclamation)
        .buttons(Buttons::Ok);
    LineListEditor &w = open();
    EXPECT_EQ(w.ListLrc.listCount(), 0);
    w.CmdExit.click();
    // Leaving with the unchanged empty list neither deletes nor overwrites the unreadable entry,
    // as the message says.
    EXPECT_TRUE(fs::is_directory(resumePath()));
    EXPECT_TRUE(main().visible());
}

TEST_P(LineListEditorTest, NextNeedsEnoughLinesAndHandsThemToStep2) {
    // Leaves a resume file and takes it back before clearing, so the final Next also shows that a
    // list taken back is not offered again.
    add(open(), {"kept"});
    editor.find(app)->unload();
    app.expectMessage(editor.resumeQuestion, Icon::Exclamation).answer(Answer::Yes);
    LineListEditor &w = open();
    app.expectMessage(editor.clearQuestion, Icon::Exclamation).answer(Answer::Yes);
    w.CmdClear.click();
    // Runs fewestLines times: each pass is refused with a message and then adds one line; for LRC,
    // Next fails with 0 and 1 lines and succeeds on 2.
    for (int lines = 0; lines < editor.fewestLines; ++lines) {
        app.expectMessage(editor.tooFewLines, Icon::Exclamation).buttons(Buttons::Ok);
        w.CmdNext.click();
        EXPECT_TRUE(w.visible());
        add(w, {"line"});
    }
    w.CmdNext.click();
    // Next unloads step 1 and shows step 2, while the main window stays hidden.
    EXPECT_EQ(editor.find(app), nullptr);
    EXPECT_TRUE(editor.step2Shown(app));
    EXPECT_FALSE(main().visible());
    // The list taken back went on to step 2: it is not offered again.
    EXPECT_FALSE(fs::exists(resumePath()));
}

TEST_P(LineListEditorTest, AnOpeningAfterNextStillKeepsItsListAndShowsTheMainWindow) {
    LineListEditor &first = open();
    add(first, {"a", "b"});
    // Next unloads this editor; showing the main window directly stands for the return from step
    // 2.
    first.CmdNext.click();
    main().show(); // back at the main window, step 2 done
    add(open(), {"c", "d", "e"});
    editor.find(app)->unload();
    // Only the new three lines are kept; "a" and "b" went to step 2 and left no file, which is why
    // no resume question is queued before this opening.
    EXPECT_EQ(readBytes(resumePath()), "c\r\nd\r\ne\r\n");
    EXPECT_TRUE(main().visible());
}

TEST_P(LineListEditorTest, ImportReplacesTheListOnlyWhenTheWholeFileIsRead) {
    const std::string lyrics = app.path("lyrics.txt");
    // CR LF, a lone CR and a lone LF each end a line, and the empty line between "la" and "li" is
    // kept: four items, with "typed" replaced.
    writeBytes(lyrics, "la\r\n\r\nli\rlo\n");
    LineListEditor &w = open();
    add(w, {"typed"});
    app.expectOpen(lyrics).title("Open").filter(editor.filter);
    w.CmdOpen.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"la", "", "li", "lo"}));

    // A cancelled dialog leaves the list untouched.
    app.expectOpen("").cancel();
    w.CmdOpen.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"la", "", "li", "lo"}));

    // A file that fails to read leaves the list and the window as they were.
    const std::string unreadable = app.path("folder.txt");
    fs::create_directory(unreadable);
    app.expectOpen(unreadable);
    app.expectMessage(editor.importFailure, Icon::Exclamation).buttons(Buttons::Ok);
    w.CmdOpen.click();
    EXPECT_EQ(w.ListLrc.items(), (Lines{"la", "", "li", "lo"}));
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(main().visible());

    // An empty file reads completely and gives zero items, so it does replace the list.
    writeBytes(lyrics, "");
    app.expectOpen(lyrics);
    w.CmdOpen.click();
    EXPECT_EQ(w.ListLrc.listCount(), 0);
}

// Points the program folder at a path that does not exist, so writing the resume file fails.
TEST_P(LineListEditorTest, AFolderThatCannotBeWrittenKeepsTheWindowAndItsList) {
    LineListEditor &w = open();
    add(w, {"a", "b"});
    app.setProgramFolder(app.path("missing"));
    // Both editors show this same text here, unlike their differing importFailure texts.
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    w.CmdNext.click();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(w.StepDone);

    app.expectMessage("Disk I/O Error!\rThe list could not be kept for next time. Clear the list "
                      "to exit without keeping it.",
                      Icon::Exclamation);
    // Exit refuses to close while a non-empty list cannot be kept.
    w.CmdExit.click();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.ListLrc.listCount(), 2);
    app.expectMessage(editor.clearQuestion, Icon::Exclamation).answer(Answer::Yes);
    w.CmdClear.click();
    // With the list empty nothing has to be written, so Exit closes even though the folder is
    // still missing.
    w.CmdExit.click();
    EXPECT_EQ(editor.find(app), nullptr);
    EXPECT_TRUE(main().visible());
}

// The lambda names each instance from Editor::name, giving test names ending in /Lrc and /Srt.
INSTANTIATE_TEST_SUITE_P(Makers, LineListEditorTest, ::testing::ValuesIn(Editors),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LrcLineList, StepTwoTakesEveryLineOfTheListInOrder) {
    TestApp app;
    // Shows the LRC step-1 form directly, without the main window.
    LineListEditor &w = app.show<FrmLrc_1>();
    for (const char *line : {"a", "", "b", "c"}) {
        w.TxtLrc.setText(line);
        w.CmdAdd.click();
    }
    // Moves "c" above "b", so step 2 must receive the order after the move: a, "", c, b.
    w.ListLrc.select(3);
    w.CmdUp.click();
    w.CmdNext.click();
    FrmLrc_2 *step2 = app.find<FrmLrc_2>();
    ASSERT_NE(step2, nullptr);
    EXPECT_EQ(step2->TotalLines, 4);
    // LineText is read from index 1: indexes 1 to 4 hold the four lines and index 5 holds "(End)"
    // after the last one.
    EXPECT_EQ((Lines{step2->LineText.begin() + 1, step2->LineText.begin() + 6}),
              (Lines{"a", "", "c", "b", "(End)"}));
}

TEST(LineListFile, OneLinePerItemEachEndedByCrLf) {
    TestApp app;
    const fs::path path = app.path("list.tmp");
    // A trailing space and a final empty item both survive the round trip.
    ASSERT_TRUE(writeLineList(path, {"A", "", "B ", ""}).ok());
    EXPECT_EQ(readBytes(path), "A\r\n\r\nB \r\n\r\n");
    EXPECT_EQ(readLineList(path), (Lines{"A", "", "B ", ""}));
    // An empty list writes an empty file.
    ASSERT_TRUE(writeLineList(path, {}).ok());
    EXPECT_EQ(readBytes(path), "");
    // A file that does not exist gives a result that tests false.
    EXPECT_FALSE(readLineList(app.path("none.tmp")));
    // A byte order mark that begins the first item is text, not the file's mark.
    const Lines marked = {"\xEF\xBB\xBF", "b"};
    ASSERT_TRUE(writeLineList(path, marked).ok());
    EXPECT_EQ(readLineList(path), marked);
}

} // namespace
} // namespace sorvanta
