/*
 * Tests the three-step SRT Maker Mode 2 wizard. Step 1 picks a media file. In step 2 the user
 * marks start and end times against a fake player and dictates text, and each finished subtitle is
 * appended as a numbered block to the work file srt.tmp. Step 3 copies that work file to a chosen
 * .srt and removes it. Each test drives the forms through the DictationTest fixture: it queues the
 * expected message box or file dialog answer before the action that raises it, moves the fake
 * media clock with app.advance, and reads srt.tmp back through workFile().
 */
#include "makers/dictation_fixture.h"
#include "makers/dictation_work_file.h"
#include "support/mode_bits.h"

#include <filesystem>

namespace sorvanta {
namespace {

using testing::DictationTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

using SrtMakeMode2 = DictationTest;

// Walks the whole wizard. Each step unloads the one before it and keeps the main window hidden
// until step 3 is closed.
TEST_F(SrtMakeMode2, StepsOpenInTurnFromTheMainWindowAndLeadBackToIt) {
    FrmMain &main = mainWindow();
    main.CmdSrtMode2.click();
    FrmSrtMake_1 &step1 = *app.find<FrmSrtMake_1>();
    EXPECT_FALSE(main.visible());
    EXPECT_EQ(step1.caption(), "SRT Maker Mode 2 - Step 1 - Sorvanta");
    EXPECT_EQ(step1.LblTip.text(), "Please open an media file");

    // Next with no file chosen only warns, and a cancelled Open dialog leaves the file box empty.
    app.expectMessage("Please select an audio or video file.", Icon::Exclamation);
    step1.CmdNext.click();
    app.expectOpen("").cancel();
    step1.CmdBrowse.click();
    EXPECT_EQ(step1.TxtFile.text(), "");

    // The duration is set before browsing so the chosen media can play; step 1 starts playing it
    // as a preview.
    app.setMediaDuration(media, 60);
    app.expectOpen(media).title("Open").filter("Audio or Video File (*.*)|*.*");
    step1.CmdBrowse.click();
    EXPECT_EQ(step1.TxtFile.text(), media);
    // The caret is expected one before the end of the path: for a path of n characters, selStart
    // is n-1.
    EXPECT_EQ(step1.TxtFile.selStart(), static_cast<int>(media.size()) - 1);
    EXPECT_EQ(app.media(step1.MediaPlayer1).state(), FakeMedia::State::Playing);

    step1.CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_1>());
    FrmSrtMake_2 &step2 = *app.find<FrmSrtMake_2>();
    EXPECT_TRUE(step2.visible());
    EXPECT_FALSE(main.visible());
    EXPECT_EQ(step2.caption(), "SRT Maker Mode 2 - Step 2 - Sorvanta");
    EXPECT_EQ(step2.MediaPlayer1.URL(), media);
    // Step 2 loads the same URL but leaves it stopped. Line Finish stays off until an end mark
    // exists.
    EXPECT_EQ(player(step2).state(), FakeMedia::State::Stopped);
    EXPECT_FALSE(step2.CmdLyricOK.enabled());
    EXPECT_EQ(step2.CmdNext.text(), "All Done  Next>");
    // Entering step 2 leaves the work file reading empty.
    EXPECT_EQ(workFile(), "");

    // A No answer keeps step 2 loaded; only the second click, answered Yes, moves on to step 3.
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    step2.CmdNext.click();
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .answer(Answer::Yes);
    step2.CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>());
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    EXPECT_TRUE(step3.visible());
    EXPECT_FALSE(main.visible());

    // Closing step 3 asks first. No cancels the unload, and Yes returns to the main window with
    // srt.tmp still on disk, since nothing was saved.
    app.expectMessage("If you exits now, everything will be LOST\rAre you sure to exit?",
                      Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    step3.unload();
    app.expectMessage("If you exits now, everything will be LOST\rAre you sure to exit?",
                      Icon::Exclamation)
        .answer(Answer::Yes);
    step3.unload();
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(fs::exists(app.path("srt.tmp")));
}

// Exit on step 1 goes back without loading step 2, while closing step 2 asks its own question. A
// No answer keeps step 2 visible.
TEST_F(SrtMakeMode2, ExitOfStep1AndTheCloseBoxOfStep2ShowTheMainWindow) {
    FrmMain &main = mainWindow();
    main.CmdSrtMode2.click();
    app.find<FrmSrtMake_1>()->CmdExit.click();
    EXPECT_TRUE(main.visible());
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>());

    FrmSrtMake_2 &w = openStep2();
    app.expectMessage("Are you sure to fail to make SRT?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.unload();
    EXPECT_TRUE(w.visible());
    app.expectMessage("Are you sure to fail to make SRT?", Icon::Exclamation).answer(Answer::Yes);
    w.unload();
    EXPECT_TRUE(main.visible());
}

// F9 and F10 against the playing media, the segment repeating, two display lines typed with
// Ctrl+Enter, Enter finishing the subtitle; then a second one with the Line Finish button.
TEST_F(SrtMakeMode2, DictationAppendsEachFinishedBlockToTheWorkFile) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userPlay();
    app.advance(1200);
    EXPECT_EQ(w.LblTime.text(), "00:00:01.200");
    // F9 marks the start and moves focus to Line End, so F10 can follow.
    press(keys::F9);
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.250");
    EXPECT_TRUE(w.CmdEnd.hasFocus());
    app.advance(2200);
    // After the end mark, both mark buttons go off and Line Finish comes on until the block is
    // finished or cancelled.
    press(keys::F10);
    EXPECT_EQ(w.TxtEnd.text(), "00:00:03.500");
    EXPECT_FALSE(w.CmdStart.enabled());
    EXPECT_FALSE(w.CmdEnd.enabled());
    EXPECT_TRUE(w.CmdLyricOK.enabled());
    press(keys::F9); // Line Start is off while the segment repeats
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.250");

    // The segment repeats: past its end, playback goes back to its start.
    EXPECT_DOUBLE_EQ(player(w).position(), 1.25);
    // Without the repeat, 2.3 s from 1.25 would reach 3.55. A position below 3.51 shows playback
    // looped back inside the segment.
    app.advance(2300);
    EXPECT_LT(player(w).position(), 3.51);

    w.TxtLyric.type("Hello there,");
    w.TxtLyric.type("\n"); // Ctrl+Enter
    w.TxtLyric.type("old friend");
    EXPECT_EQ(w.TxtLyric.text(), "Hello there,\r\nold friend");
    EXPECT_EQ(workFile(), "");
    w.TxtLyric.type("\r"); // Enter
    // The block uses a comma before the milliseconds where the labels use a dot. Text lines are
    // joined by CRLF, and a blank line ends the block.
    EXPECT_EQ(workFile(),
              "1\r\n00:00:01,250 --> 00:00:03,500\r\nHello there,\r\nold friend\r\n\r\n");
    EXPECT_EQ(w.TxtLyric.text(), "");
    // The finished end becomes the next start, the end resets to zero and focus returns to Line
    // Start.
    EXPECT_EQ(w.TxtStart.text(), "00:00:03.500");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:00.000");
    EXPECT_TRUE(w.CmdStart.enabled());
    EXPECT_TRUE(w.CmdEnd.enabled());
    EXPECT_FALSE(w.CmdLyricOK.enabled());
    EXPECT_TRUE(w.CmdStart.hasFocus());
    // Two seconds before the new start, and no repeat any more.
    EXPECT_DOUBLE_EQ(player(w).position(), 1.5);
    app.advance(2450);
    press(keys::F10);
    EXPECT_EQ(w.TxtEnd.text(), "00:00:04.000");
    w.TxtLyric.type("Second");
    // The Line Finish button writes the block just as Enter does, numbered 2 after the first.
    w.CmdLyricOK.click();
    EXPECT_EQ(workFile(), "1\r\n00:00:01,250 --> 00:00:03,500\r\nHello there,\r\nold friend\r\n\r\n"
                          "2\r\n00:00:03,500 --> 00:00:04,000\r\nSecond\r\n\r\n");
}

TEST_F(SrtMakeMode2, EnterBeforeAnEndMarkWritesTheBlockWithTheEndBefore) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userSeek(2);
    app.advance(50);
    w.CmdStart.click();
    EXPECT_FALSE(w.CmdLyricOK.enabled());
    // Enter finishes a block even when no end mark was made, so the end written is the zero end.
    w.TxtLyric.type("early\r");
    EXPECT_EQ(workFile(), "1\r\n00:00:02,000 --> 00:00:00,000\r\nearly\r\n\r\n");
    // The next start is the end before (0), and playback goes to 2 minus it.
    EXPECT_EQ(w.TxtStart.text(), "00:00:00.000");
    EXPECT_DOUBLE_EQ(player(w).position(), 2);
}

TEST_F(SrtMakeMode2, TypedLinesGoIntoTheBlockWholeButNoEmptyOne) {
    FrmSrtMake_2 &w = openStep2();
    // Each case pairs typed text with the exact text lines expected in its block. A text with no
    // lines still yields one empty line.
    const struct {
        const char *typed;
        const char *lines;
    } cases[] = {
        {"", "\r\n"},
        {"\n", "\r\n"},
        {"\nbelow", "below\r\n"},
        {"above\n", "above\r\n"},
        {"one\n\ntwo", "one\r\ntwo\r\n"},
        // Only a file begins with a byte-order mark: a typed text keeps it.
        {"\xEF\xBB\xBFmarked", "\xEF\xBB\xBFmarked\r\n"},
    };
    std::string expected;
    int number = 0;
    for (const auto &c : cases) {
        // Every case uses the same marks, 10 s to 11.5 s, so only the text part differs; the
        // numbering runs 1 to 6 across cases.
        dictate(w, 10, 11.5, c.typed);
        expected +=
            std::to_string(++number) + "\r\n00:00:10,000 --> 00:00:11,500\r\n" + c.lines + "\r\n";
    }
    EXPECT_EQ(workFile(), expected);
}

TEST_F(SrtMakeMode2, LineEndAfterTheMediaPlayedToItsEndTakesItsDuration) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userPlay();
    // Running 100 ms past the media length lets playback stop at its end.
    app.advance(static_cast<int>(kMediaSeconds * 1000) + 100);
    EXPECT_EQ(player(w).state(), FakeMedia::State::Stopped);
    w.CmdEnd.click();
    // Stopped at the end, Line End takes the media duration: 120 s shows as 00:02:00.000.
    EXPECT_EQ(w.TxtEnd.text(), "00:02:00.000");
    w.CmdLyricOK.click();
    // An empty text still writes the blank text line before the closing blank line.
    EXPECT_EQ(workFile(), "1\r\n00:00:00,000 --> 00:02:00,000\r\n\r\n\r\n");
}

// A player with no media reads -1; the marks take it as 0 before a step is added.
TEST_F(SrtMakeMode2, MediaThatWillNotOpenMarksFromZero) {
    app.setMediaUnplayable(media);
    mainWindow().CmdSrtMode2.click();
    app.expectOpen(media);
    app.find<FrmSrtMake_1>()->CmdBrowse.click();
    app.find<FrmSrtMake_1>()->CmdNext.click();
    FrmSrtMake_2 &w = *app.find<FrmSrtMake_2>();
    // Start comes out as 0 from the -1 reading. Forward2 adds 1 s to the start, and two Forward4
    // clicks add 1 s each to the end: 0 to 2.
    w.CmdStart.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:00.000");
    w.CmdForward2.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.000");
    w.CmdEnd.click();
    w.CmdForward4.click();
    w.CmdForward4.click();
    EXPECT_EQ(w.TxtEnd.text(), "00:00:02.000");
    w.TxtLyric.type("silent\r");
    EXPECT_EQ(workFile(), "1\r\n00:00:01,000 --> 00:00:02,000\r\nsilent\r\n\r\n");
}

TEST_F(SrtMakeMode2, StepButtonsMoveTheMarksAndSeekButNeverBelowZero) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userSeek(1.5);
    app.advance(50);
    w.CmdStart.click();
    player(w).userSeek(5);
    app.advance(50);
    w.CmdEnd.click();
    // Back2 and Forward2 move the start by -0.1 s and +1 s, and Back1 and Forward1 by -1 s and
    // +0.1 s. Back4 and Forward4 move the end by -0.1 s and +1 s, and Back3 and Forward3 by -1 s
    // and +0.1 s. A start move seeks to the start, and an end move seeks 2 s before the end.
    const struct {
        Button FrmSrtMake_2::*button;
        const char *start;
        const char *end;
        double position;
    } cases[] = {
        {&FrmSrtMake_2::CmdBack2, "00:00:01.399", "00:00:05.000", 1.4},
        {&FrmSrtMake_2::CmdForward2, "00:00:02.400", "00:00:05.000", 2.4},
        {&FrmSrtMake_2::CmdBack1, "00:00:01.400", "00:00:05.000", 1.4},
        {&FrmSrtMake_2::CmdBack1, "00:00:00.400", "00:00:05.000", 0.4},
        {&FrmSrtMake_2::CmdBack1, "00:00:00.000", "00:00:05.000", 0},
        {&FrmSrtMake_2::CmdForward1, "00:00:00.100", "00:00:05.000", 0.1},
        {&FrmSrtMake_2::CmdForward4, "00:00:00.100", "00:00:06.000", 4},
        {&FrmSrtMake_2::CmdBack4, "00:00:00.100", "00:00:05.900", 3.9},
        {&FrmSrtMake_2::CmdForward3, "00:00:00.100", "00:00:06.000", 4},
        {&FrmSrtMake_2::CmdBack3, "00:00:00.100", "00:00:05.000", 3},
    };
    // Example: Back2 on a 1.5 start gives 1.5f - 0.1f, a float just under 1.4, so the milliseconds
    // truncate to 399. Back1 at 0.4 stops at zero rather than going to -0.6.
    for (const auto &c : cases) {
        (w.*c.button).click();
        EXPECT_EQ(w.TxtStart.text(), c.start) << (w.*c.button).text();
        EXPECT_EQ(w.TxtEnd.text(), c.end) << (w.*c.button).text();
        EXPECT_NEAR(player(w).position(), c.position, 1e-5) << (w.*c.button).text();
    }
    // Below 2 s the end's seek turns at zero: 2 minus the end.
    for (int i = 0; i < 4; ++i)
        w.CmdBack3.click();
    // Four Back3 clicks take the end from 5 to 1, and the seek lands at 1, which is 2 minus 1.
    EXPECT_EQ(w.TxtEnd.text(), "00:00:01.000");
    EXPECT_NEAR(player(w).position(), 1, 1e-5);
    w.CmdBack3.click();
    w.CmdBack3.click();
    // The sixth click holds the end at zero, and the seek is 2 minus 0.
    EXPECT_EQ(w.TxtEnd.text(), "00:00:00.000");
    EXPECT_NEAR(player(w).position(), 2, 1e-5);
    // The block keeps the 0.1 start with the zero end, just as the marks show.
    w.CmdLyricOK.click();
    EXPECT_EQ(workFile(), "1\r\n00:00:00,100 --> 00:00:00,000\r\n\r\n\r\n");
}

TEST_F(SrtMakeMode2, SpeedButtonsSetThePlayersRate) {
    FrmSrtMake_2 &w = openStep2();
    const struct {
        Button FrmSrtMake_2::*button;
        const char *caption;
        double rate;
    } cases[] = {
        {&FrmSrtMake_2::CmdSpeed05, "0.5x", 0.5}, {&FrmSrtMake_2::CmdSpeed06, "0.6x", 0.6},
        {&FrmSrtMake_2::CmdSpeed08, "0.8x", 0.8}, {&FrmSrtMake_2::CmdSpeed2, "2x", 2},
        {&FrmSrtMake_2::CmdSpeed4, "4x", 4},      {&FrmSrtMake_2::CmdSpeed1, "1x", 1},
    };
    // Each button's caption matches the rate it sets. 1x comes last, leaving the player back at
    // normal speed.
    for (const auto &c : cases) {
        EXPECT_EQ((w.*c.button).text(), c.caption);
        (w.*c.button).click();
        EXPECT_DOUBLE_EQ(player(w).rate(), c.rate) << c.caption;
    }
}

TEST_F(SrtMakeMode2, Step2KeepsItsLayoutInProportionWhenResized) {
    FrmSrtMake_2 &w = openStep2();
    const int width = w.clientWidth();
    const int height = w.clientHeight();
    // Width grows by 1.5 and height by 2. TxtLyric's left 240 becomes 360 and its width 8880
    // becomes 13320, both times 1.5.
    app.resize(w, width * 3 / 2, height * 2);
    EXPECT_EQ(w.TxtLyric.left(), 360);
    EXPECT_EQ(w.TxtLyric.width(), 13320);
    EXPECT_EQ(w.TxtLyric.top(), 9360);
    EXPECT_EQ(w.MediaPlayer1.height(), 8400);
    // Going back to the first size restores the first positions, so scaling is taken from the
    // original layout each time.
    app.resize(w, width, height);
    EXPECT_EQ(w.TxtLyric.left(), 240);
    EXPECT_EQ(w.TxtLyric.width(), 8880);
}

TEST_F(SrtMakeMode2, LineCancelKeepsTheStartAndWritesNothing) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userSeek(7.25);
    app.advance(50);
    w.CmdStart.click();
    player(w).userPlay();
    app.advance(1000);
    w.CmdEnd.click();
    w.TxtLyric.type("not this");
    // Cancel clears the text and the end mark only. The start stays at 7.25 and focus goes to Line
    // End for a new end.
    w.CmdCancel.click();
    EXPECT_EQ(workFile(), "");
    EXPECT_EQ(w.TxtLyric.text(), "");
    EXPECT_EQ(w.TxtStart.text(), "00:00:07.250");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:00.000");
    EXPECT_TRUE(w.CmdEnd.hasFocus());
    EXPECT_FALSE(w.CmdLyricOK.enabled());
    // No repeat after the cancel: playback runs on past the old end.
    app.advance(2000);
    EXPECT_NEAR(player(w).position(), 9.25, 0.001);
}

TEST_F(SrtMakeMode2, ANewRunStartsAtBlockOneWithAnEmptyWorkFile) {
    // Five blocks are written so the last is number 5 at 4 s to 4.5 s.
    FrmSrtMake_2 &first = openStep2();
    for (int i = 0; i < 5; ++i)
        dictate(first, i, i + 0.5, "line");
    EXPECT_NE(workFile().find("5\r\n00:00:04,000 --> 00:00:04,500\r\nline\r\n\r\n"),
              std::string::npos);
    app.expectMessage("Are you sure to fail to make SRT?", Icon::Exclamation).answer(Answer::Yes);
    first.unload();
    EXPECT_NE(workFile(), ""); // the abandoned run stays on disk until the next one

    FrmSrtMake_2 &second = openStep2();
    // Opening step 2 again empties the file, and numbering starts again from 1.
    EXPECT_EQ(workFile(), "");
    dictate(second, 1, 2, "again");
    EXPECT_EQ(workFile(), "1\r\n00:00:01,000 --> 00:00:02,000\r\nagain\r\n\r\n");
}

TEST_F(SrtMakeMode2, AWorkFileThatCannotBeWrittenKeepsWhatWasTyped) {
    app.setMediaDuration(media, kMediaSeconds);
    mainWindow().CmdSrtMode2.click();
    FrmSrtMake_1 &step1 = *app.find<FrmSrtMake_1>();
    app.expectOpen(media);
    step1.CmdBrowse.click();
    // A folder in the work file's place: it can be neither created nor appended to.
    fs::create_directory(app.path("srt.tmp"));
    // Step 1 only warns when it cannot create the work file; Next still opens step 2.
    app.expectMessage("Can't create the work file:\r" + app.path("srt.tmp"), Icon::Exclamation);
    step1.CmdNext.click();
    FrmSrtMake_2 &w = *app.find<FrmSrtMake_2>();
    const std::string refused = "Can't write the work file:\r" + app.path("srt.tmp") +
                                "\rThe subtitle is kept: try Line Finish again.";
    // Each refused Line Finish shows this message and keeps the typed text and the enabled button,
    // so the same block can be tried again.
    app.expectMessage(refused, Icon::Exclamation);
    dictate(w, 3, 4, "kept");
    EXPECT_EQ(w.TxtLyric.text(), "kept");
    EXPECT_TRUE(w.CmdLyricOK.enabled());

    // With the folder gone the retry succeeds, and the block is still number 1 because nothing was
    // written before.
    fs::remove(app.path("srt.tmp"));
    w.CmdLyricOK.click();
    EXPECT_EQ(workFile(), "1\r\n00:00:03,000 --> 00:00:04,000\r\nkept\r\n\r\n");
}

// An older run's srt.tmp that this run could not replace is not this run's work: neither a
// checkpoint nor step 3 may save its blocks.
TEST_F(SrtMakeMode2, NothingIsSavedUntilThisRunHasCreatedItsWorkFile) {
    const std::string older = "1\r\n00:00:01,000 --> 00:00:02,000\r\nolder run\r\n\r\n";
    writeBytes(app.path("srt.tmp"), older);
    // An older run's file is left read-only so this run cannot create its own work file over it.
    fs::permissions(app.path("srt.tmp"), fs::perms::owner_read);
    const std::string refused = "Can't create the work file:\r" + app.path("srt.tmp");
    FrmSrtMake_2 *step2 = nullptr;
    {
        // readOnly lives only inside this block.
        testing::ModeBitsBind readOnly;
        app.setMediaDuration(media, kMediaSeconds);
        mainWindow().CmdSrtMode2.click();
        app.expectOpen(media);
        app.find<FrmSrtMake_1>()->CmdBrowse.click();
        app.expectMessage(refused, Icon::Exclamation);
        app.find<FrmSrtMake_1>()->CmdNext.click();
        step2 = app.find<FrmSrtMake_2>();
        ASSERT_NE(step2, nullptr);

        app.expectMessage(refused, Icon::Exclamation);
        // The checkpoint Save and Next both give the create warning. Next neither asks for
        // confirmation nor opens step 3, and the older blocks are untouched.
        step2->CmdSave.click();
        app.expectMessage(refused, Icon::Exclamation);
        step2->CmdNext.click();
        EXPECT_TRUE(step2->visible());
        EXPECT_FALSE(app.isLoaded<FrmSrtMake_3>());
        EXPECT_EQ(workFile(), older);
    }

    // Once the file can be made, it is made for this run, empty, and the run goes on.
    fs::permissions(app.path("srt.tmp"), fs::perms::owner_read | fs::perms::owner_write);
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .answer(Answer::Yes);
    step2->CmdNext.click();
    EXPECT_EQ(workFile(), "");
    const std::string target = app.path("talk.srt");
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    step3.TxtFile.setText(target);
    app.expectMessage("SRT File Saved!", Icon::Information);
    step3.CmdFinish.click();
    // The saved SRT is empty, since the older run's blocks were dropped when the file was created.
    EXPECT_EQ(readBytes(target), "");
}

TEST_F(SrtMakeMode2, Step3CopiesTheWorkFileIntoTheChosenSrt) {
    FrmSrtMake_2 &w = openStep2();
    dictate(w, 1, 2.5, "First");
    dictate(w, 3, 4.25, "Second\nline");
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .answer(Answer::Yes);
    w.CmdNext.click();
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    EXPECT_EQ(step3.LblTip.text(), "Please select location to save SRT File");

    // Finish with an empty target only warns.
    app.expectMessage("Please select the location to save the file", Icon::Exclamation);
    step3.CmdFinish.click();

    const std::string target = app.path("talk.srt");
    // A target that already exists brings the overwrite question, and No leaves its old content.
    writeBytes(target, "older");
    app.expectSave(target).title("Save").filter("SRT Subtitle Files (*.srt)|*.srt");
    step3.CmdBrowse.click();
    EXPECT_EQ(step3.TxtFile.text(), target);
    EXPECT_EQ(step3.TxtFile.selStart(), static_cast<int>(target.size()) - 1);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "older");

    app.expectMessage("File already exists, overwrite?", Icon::Exclamation).answer(Answer::Yes);
    app.expectMessage("SRT File Saved!", Icon::Information);
    // After saving, srt.tmp is removed, step 3 unloads and the main window shows again.
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "1\r\n00:00:01,000 --> 00:00:02,500\r\nFirst\r\n\r\n"
                                 "2\r\n00:00:03,000 --> 00:00:04,250\r\nSecond\r\nline\r\n\r\n");
    EXPECT_FALSE(fs::exists(app.path("srt.tmp")));
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_3>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
}

// Writing the SRT over srt.tmp itself would create it empty before reading it.
TEST_F(SrtMakeMode2, Step3RefusesTheWorkFileAsItsTarget) {
    FrmSrtMake_2 &w = openStep2();
    dictate(w, 1, 2, "keep me");
    const std::string blocks = workFile();
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .answer(Answer::Yes);
    w.CmdNext.click();
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    // The link gives one more path to the same folder. The four targets are the exact name, an
    // upper-cased name, a path through the link and a path with a "." part, and each is expected
    // to be refused.
    fs::create_directory_symlink(app.folder(), app.path("linked"));
    for (const std::string &target :
         {app.path("srt.tmp"), app.path("SRT.TMP"), app.path("linked/srt.tmp"),
          (app.folder() / "." / "srt.tmp").string()}) {
        step3.TxtFile.setText(target);
        app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
        step3.CmdFinish.click();
        // Each refusal leaves the work file's blocks and step 3 as they were.
        EXPECT_EQ(workFile(), blocks) << target;
        EXPECT_TRUE(step3.visible());
    }
}

TEST_F(SrtMakeMode2, Step3ThatCannotWriteKeepsTheWorkFileAndStays) {
    FrmSrtMake_2 &w = openStep2();
    dictate(w, 1, 2, "keep me");
    const std::string blocks = workFile();
    app.expectMessage("Are you sure all the subtitles are made?", Icon::Question)
        .answer(Answer::Yes);
    w.CmdNext.click();
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    // The target's folders do not exist, so the write fails. The work file is kept and step 3
    // stays open.
    const std::string target = app.path("missing/folder/talk.srt");
    step3.TxtFile.setText(target);
    app.expectMessage("Can't write the file:\r" + target, Icon::Exclamation);
    step3.CmdFinish.click();
    EXPECT_EQ(workFile(), blocks);
    EXPECT_TRUE(step3.visible());
}

TEST(DictationBlock, WritesNumberTimesAndText) {
    // 3725.25 s splits into 1 h, 2 min, 5 s and 250 ms. The number comes first, then the times,
    // then the text, and a blank line closes the block.
    EXPECT_EQ(dictationBlock(5, 3725.25f, 3726.0f, "A\r\nB"),
              "5\r\n01:02:05,250 --> 01:02:06,000\r\nA\r\nB\r\n\r\n");
    // 1.5f - 0.1f falls just under 1.4, and the milliseconds are truncated, not rounded, giving
    // 399.
    EXPECT_EQ(dictationBlock(1, 1.5f - 0.1f, 12.34f, ""),
              "1\r\n00:00:01,399 --> 00:00:12,340\r\n\r\n\r\n");
}

} // namespace
} // namespace sorvanta
