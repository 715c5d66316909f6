#include "makers/frm_srt_1.h"
#include "makers/frm_srt_2.h"
#include "shell/frm_main.h"
#include "support/display_font_dialog.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::expectDisplayFontDialog;
using testing::HeadlessTest;
using testing::readBytes;
using testing::TestApp;
using testing::writeBytes;
namespace fs = std::filesystem;

constexpr Color Grey = rgb(192, 192, 192);
constexpr Color Black = rgb(0, 0, 0);

class FrmSrt2Test : public HeadlessTest {
protected:
    // The lines as the line list editor hands them over, then the window it opens.
    FrmSrt_2 &open(const std::string &handOver) {
        writeBytes(app.path("makesrt.tmp"), handOver);
        return app.show<FrmSrt_2>();
    }
    FrmSrt_2 &openLines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        return open(text);
    }

    // Open Media file with a song of a minute, or of the length given.
    FakeMedia &openSong(FrmSrt_2 &w, double seconds = 60) {
        app.setMediaDuration(song, seconds);
        app.expectOpen(song);
        w.CmdOpenMedia.click();
        return app.media(w.MediaPlayer1);
    }

    // The key held down over two ticks: a level-triggered key acts at each tick its button allows.
    void press(int key) {
        app.setKeyDown(key);
        app.advance(100);
        app.setKeyDown(key, false);
    }

    // Marks the current line from `from` to `to` seconds with the buttons, the player paused from
    // its own controls at each position and the clock ticking once in between.
    void markAt(FrmSrt_2 &w, FakeMedia &media, double from, double to) {
        media.userSeek(from);
        app.advance(50);
        w.CmdAdd.click();
        media.userSeek(to);
        app.advance(50);
        w.CmdAdd2.click();
    }

    std::vector<std::string> display(const FrmSrt_2 &w) const {
        return {w.Label1.text(), w.Label2.text(), w.Label3.text()};
    }

    std::string song = (app.folder() / "song.wav").string();
    std::string srt = (app.folder() / "out.srt").string();
};

TEST(SrtMarks, PositionsSplitCutNotRounded) {
    struct Case {
        double position;
        const char *text;
    };
    for (const Case &c : std::vector<Case>{
             {0, "00:00:00,000"},
             {3725.5, "01:02:05,500"},
             // 12.34 - 12 lies just below 0.34.
             {12.34, "00:00:12,339"},
             {59.999, "00:00:59,999"},
             {3599.9995, "00:59:59,999"},
             {360000.25, "100:00:00,250"},
         })
        EXPECT_EQ(srtTimeText(splitPosition(c.position)), c.text) << c.position;
}

TEST_F(FrmSrt2Test, OpensWithTheFirstLinesAndOnlyTheButtonsBeforeMedia) {
    FrmSrt_2 &w = open("\r\nGood morning\r\nHow are you?\r\n");
    EXPECT_EQ(w.caption(), "SRT Maker Mode 1 - Step 2 - Sorvanta");
    EXPECT_EQ(display(w), (std::vector<std::string>{"", "Good morning", "How are you?"}));
    EXPECT_EQ(w.Label2.foreColor(), Grey);
    EXPECT_EQ(w.LblNow.text(), "00:00:00.000");
    EXPECT_EQ(w.lineText(3), "(End)");
    EXPECT_FALSE(fs::exists(app.path("makesrt.tmp")));
    EXPECT_TRUE(w.CmdOpenMedia.visible());
    EXPECT_FALSE(w.CmdAdd.visible());
    EXPECT_TRUE(w.CmdAdd.enabled());
    for (const Button *b :
         {&w.CmdAdd2, &w.CmdStart, &w.CmdStop, &w.CmdForward, &w.CmdBackward, &w.CmdFinish})
        EXPECT_FALSE(b->enabled()) << b->text();

    // F9 acts while its button is still hidden; before any playback the marks are zero.
    press(keys::F9);
    EXPECT_EQ(w.Label2.foreColor(), Black);
    EXPECT_TRUE(w.CmdAdd2.enabled());
    press(keys::F10);
    EXPECT_EQ(w.currentLine(), 2);
    EXPECT_EQ(srtTimeText(w.lineEnd(1)), "00:00:00,000");
}

// The user's whole session, from SRT Maker1 of the main window through the editor's Next to the
// saved file: the media plays, F9 and F10 are held over ticks, and the SRT file is saved. Each mark
// is the clock's sample at the tick that saw the key; each end mark rewinds playback by two
// seconds. A position reached by adding milliseconds to a rewound one reads just below the tick,
// and the cut shows it: 3.05 is 00:00:03,049.
TEST_F(FrmSrt2Test, WholeSessionFromTheEditorsNextToTheSavedFile) {
    writeBytes(app.path("help.chm"), "");
    FrmMain &main = app.show<FrmMain>();
    main.CmdSrtMode1.click();
    FrmSrt_1 *editor = app.find<FrmSrt_1>();
    ASSERT_NE(editor, nullptr);
    // An empty line first, which step 2 drops, and a run of two, which it keeps as one.
    for (const char *line : {"", "Good morning", "", "", "How are you?", "Fine, thanks."}) {
        editor->TxtLrc.type(line);
        editor->CmdAdd.click();
    }
    editor->CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmSrt_1>());
    FrmSrt_2 *step2 = app.find<FrmSrt_2>();
    ASSERT_NE(step2, nullptr);
    FrmSrt_2 &w = *step2;
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(main.visible());
    EXPECT_FALSE(fs::exists(app.path("makesrt.tmp")));
    ASSERT_EQ(w.totalLines(), 4);
    EXPECT_EQ(display(w), (std::vector<std::string>{"", "Good morning", ""}));
    FakeMedia &media = openSong(w);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);
    w.CmdStart.click();
    EXPECT_FALSE(w.CmdStart.visible());
    EXPECT_TRUE(w.CmdPause.visible());

    app.advance(1000);
    press(keys::F9);
    EXPECT_EQ(w.LblNow.text(), "00:00:01.100");
    app.advance(1900);
    press(keys::F10);
    EXPECT_EQ(display(w), (std::vector<std::string>{"Good morning", "", "How are you?"}));
    EXPECT_EQ(w.Label2.foreColor(), Grey);
    app.advance(400);
    press(keys::F9);
    app.advance(1400);
    press(keys::F10);
    app.advance(900);
    press(keys::F9);
    app.advance(2900);
    press(keys::F10);
    EXPECT_EQ(readBytes(app.path("makesrt2.tmp")),
              " 0 \r\n 0 \r\n 1 \r\n 50 \r\n 0 \r\n 0 \r\n 3 \r\n 49 \r\nGood morning\r\n"
              " 0 \r\n 0 \r\n 1 \r\n 549 \r\n 0 \r\n 0 \r\n 3 \r\n 49 \r\n\r\n"
              " 0 \r\n 0 \r\n 2 \r\n 49 \r\n 0 \r\n 0 \r\n 5 \r\n 49 \r\nHow are you?\r\n");
    app.advance(500);
    press(keys::F9);
    app.advance(2350);
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    press(keys::F10);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);
    for (const Button *b : {&w.CmdAdd, &w.CmdAdd2, &w.CmdStart, &w.CmdPause, &w.CmdStop,
                            &w.CmdForward, &w.CmdBackward, &w.CmdSrtAdd})
        EXPECT_FALSE(b->enabled()) << b->text();
    EXPECT_TRUE(w.CmdFinish.enabled());
    // Stopped by the window, the player stays stopped.
    app.advance(500);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);

    app.expectSave(srt);
    app.expectMessage("Save successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "1\r\n00:00:01,050 --> 00:00:03,049\r\nGood morning\r\n\r\n"
                              "2\r\n00:00:01,549 --> 00:00:03,049\r\n\r\n\r\n"
                              "3\r\n00:00:02,049 --> 00:00:05,049\r\nHow are you?\r\n\r\n"
                              "4\r\n00:00:03,649 --> 00:00:06,099\r\nFine, thanks.\r\n\r\n");
    EXPECT_FALSE(fs::exists(app.path("makesrt2.tmp")));
    EXPECT_FALSE(app.isLoaded<FrmSrt_2>());
    EXPECT_TRUE(main.visible());
}

TEST_F(FrmSrt2Test, MarksTakeTheLastTicksSample) {
    FrmSrt_2 &w = openLines(3);
    FakeMedia &media = openSong(w, 7200);
    w.CmdStart.click();
    media.userPause();
    media.userSeek(3725.5);
    app.advance(50);
    EXPECT_EQ(w.LblNow.text(), "01:02:05.500");
    // No tick between the move and the mark: the mark is the sample shown.
    media.userSeek(7.25);
    w.CmdAdd.click();
    EXPECT_EQ(srtTimeText(w.lineStart(1)), "01:02:05,500");
    app.advance(50);
    w.CmdAdd2.click();
    EXPECT_EQ(srtTimeText(w.lineEnd(1)), "00:00:07,250");
}

TEST_F(FrmSrt2Test, F9AndF10DownInOneTickMarkStartThenEnd) {
    FrmSrt_2 &w = openLines(3);
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    media.userPause();
    media.userSeek(4.5);
    app.setKeyDown(keys::F9);
    app.setKeyDown(keys::F10);
    app.advance(50);
    EXPECT_EQ(w.currentLine(), 2);
    EXPECT_EQ(srtTimeText(w.lineStart(1)), "00:00:04,500");
    EXPECT_EQ(srtTimeText(w.lineEnd(1)), "00:00:04,500");
    // Held on, the keys go on marking at every tick, one line each.
    app.advance(50);
    EXPECT_EQ(w.currentLine(), 3);
}

TEST_F(FrmSrt2Test, EndMarkRewindsByTwoSecondsAsAnAbsoluteValue) {
    struct Case {
        double at;
        double to;
    };
    for (const Case &c : std::vector<Case>{{0.5, 1.5}, {2, 0}, {3.25, 1.25}, {30, 28}}) {
        TestApp program;
        writeBytes(program.path("makesrt.tmp"), "A\r\nB\r\nC\r\n");
        auto &w = program.show<FrmSrt_2>();
        program.setMediaDuration(song, 60);
        program.expectOpen(song);
        w.CmdOpenMedia.click();
        FakeMedia &media = program.media(w.MediaPlayer1);
        w.CmdStart.click();
        media.userPause();
        w.CmdAdd.click();
        media.userSeek(c.at);
        w.CmdAdd2.click();
        EXPECT_DOUBLE_EQ(media.position(), c.to) << c.at;
    }
}

// Backward5s goes five seconds back and makes the line before the last one that starts earlier
// the line to mark; the marks after that last one go.
TEST_F(FrmSrt2Test, StepBackTable) {
    struct Case {
        double position; // the new one is 5 s earlier
        int current;
        int timed;
        int firstCleared;
    };
    for (const Case &c : std::vector<Case>{
             {67, 5, 5, 7},   // lines 1 to 6 start before 62
             {12, 1, -1, 1},  // none starts before 7
             {4, 1, -1, 1},   // the player stops at 0
             {25, 1, 0, 2},   // line 2 starts at 20, not before it
             {25.5, 1, 1, 3}, // lines 1 and 2 start before
             {100, 7, 7, 9},  // every line starts before
         }) {
        TestApp program;
        std::string text;
        for (int i = 1; i <= 10; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        writeBytes(program.path("makesrt.tmp"), text);
        auto &w = program.show<FrmSrt_2>();
        program.setMediaDuration(song, 200);
        program.expectOpen(song);
        w.CmdOpenMedia.click();
        FakeMedia &media = program.media(w.MediaPlayer1);
        w.CmdStart.click();
        media.userPause();
        // Lines 1 to 8 start at 10, 20, ... 80 and last 5 s.
        for (int i = 1; i <= 8; ++i) {
            media.userSeek(10.0 * i);
            program.advance(50);
            w.CmdAdd.click();
            media.userSeek(10.0 * i + 5);
            program.advance(50);
            w.CmdAdd2.click();
        }
        ASSERT_EQ(w.timedCount(), 8);
        media.userSeek(c.position);
        w.CmdBackward.click();
        EXPECT_EQ(w.currentLine(), c.current) << c.position;
        EXPECT_EQ(w.timedCount(), c.timed) << c.position;
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(w.lineStart(i) == SrtMark{}, i >= c.firstCleared) << c.position << " " << i;
        const int current = w.currentLine();
        EXPECT_EQ(display(w),
                  (std::vector<std::string>{
                      current == 1 ? "" : "Line " + std::to_string(current - 1),
                      "Line " + std::to_string(current), "Line " + std::to_string(current + 1)}));
        EXPECT_TRUE(w.CmdAdd.enabled());
        EXPECT_FALSE(w.CmdAdd2.enabled());
        EXPECT_EQ(w.Label2.foreColor(), Grey);
    }
}

TEST_F(FrmSrt2Test, AddAfterTheLineInsertsAndPausesFirst) {
    FrmSrt_2 &w = openLines(2);
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    app.advance(500);
    // Cancel adds nothing, but playback has paused.
    app.expectInput("Please input the subtitle to be added to next line\nIf needed, enter '<BR>' "
                    "for a blank line",
                    "Please input subtitle")
        .cancel();
    w.CmdSrtAdd.click();
    EXPECT_EQ(media.state(), FakeMedia::State::Paused);
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_EQ(w.totalLines(), 2);

    app.expectInput("Please input the subtitle to be added to next line\nIf needed, enter '<BR>' "
                    "for a blank line",
                    "Please input subtitle")
        .answer("Inserted");
    w.CmdSrtAdd.click();
    app.expectInput("Please input the subtitle to be added to next line\nIf needed, enter '<BR>' "
                    "for a blank line",
                    "Please input subtitle")
        .answer("<bR>");
    w.CmdSrtAdd.click();
    EXPECT_EQ(w.totalLines(), 4);
    EXPECT_EQ(display(w), (std::vector<std::string>{"", "Line 1", ""}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(w.lineText(i),
                  (std::vector<std::string>{"Line 1", "", "Inserted", "Line 2", "(End)"}[i - 1]));
}

TEST_F(FrmSrt2Test, AddAfterTheLineIsRefusedAtTheLimit) {
    std::string text;
    for (int i = 1; i <= 5001; ++i)
        text += std::to_string(i) + "\r\n";
    writeBytes(app.path("makesrt.tmp"), text);
    app.expectMessage("Only the first 4999 lines can be timed; the lines after them are left out.",
                      Icon::Exclamation);
    FrmSrt_2 &w = app.show<FrmSrt_2>();
    EXPECT_EQ(w.totalLines(), 4999);
    EXPECT_EQ(w.lineText(4999), "4999");
    EXPECT_EQ(w.lineText(5000), "(End)");
    app.expectMessage("Cannot add the line: a subtitle holds at most 4999 lines",
                      Icon::Exclamation);
    w.CmdSrtAdd.click();
    EXPECT_EQ(w.totalLines(), 4999);
}

TEST_F(FrmSrt2Test, DeleteNextLineNeedsThreeLinesAfterTheCurrentOne) {
    FrmSrt_2 &w = openLines(4);
    // Line 1 current, three after it: asked; No keeps it.
    app.expectMessage("Are you sure to delete next line?\nLine 2", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdSrtDel.click();
    EXPECT_EQ(w.totalLines(), 4);
    app.expectMessage("Are you sure to delete next line?\nLine 2", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.CmdSrtDel.click();
    EXPECT_EQ(w.totalLines(), 3);
    EXPECT_EQ(display(w), (std::vector<std::string>{"", "Line 1", "Line 3"}));
    EXPECT_EQ(w.lineText(4), "(End)");
    // Two after it now: refused.
    app.expectMessage("Cannot delete next line", Icon::Exclamation);
    w.CmdSrtDel.click();
    EXPECT_EQ(w.totalLines(), 3);
}

TEST_F(FrmSrt2Test, DeleteNextLineIsRefusedForASingleLine) {
    FrmSrt_2 &w = openLines(1);
    app.expectMessage("Cannot delete next line", Icon::Exclamation);
    w.CmdSrtDel.click();
    // One line: its first end mark finishes, and Finish writes one block.
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    media.userPause();
    media.userSeek(2);
    app.advance(50);
    w.CmdAdd.click();
    media.userSeek(3.5);
    app.advance(50);
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    w.CmdAdd2.click();
    EXPECT_FALSE(fs::exists(app.path("makesrt2.tmp")));
    app.expectSave(srt);
    app.expectMessage("Save successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "1\r\n00:00:02,000 --> 00:00:03,500\r\nLine 1\r\n\r\n");
}

TEST_F(FrmSrt2Test, ALineReadingEndFinishesTheTiming) {
    FrmSrt_2 &w = open("A\r\n(End)\r\nB\r\n");
    press(keys::F9);
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    press(keys::F10);
    EXPECT_TRUE(w.CmdFinish.enabled());
    // Finish writes every line, those never marked with zero times.
    app.expectSave(srt);
    app.expectMessage("Save successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "1\r\n00:00:00,000 --> 00:00:00,000\r\nA\r\n\r\n"
                              "2\r\n00:00:00,000 --> 00:00:00,000\r\n(End)\r\n\r\n"
                              "3\r\n00:00:00,000 --> 00:00:00,000\r\nB\r\n\r\n");
}

TEST_F(FrmSrt2Test, SaveAsksBeforeReplacingAndNoShowsTheDialogAgain) {
    FrmSrt_2 &w = openLines(1);
    press(keys::F9);
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    press(keys::F10);
    writeBytes(srt, "old");
    app.expectSave(srt).title("Save as").filter("SRT Subtitle Files (*.srt)|*.srt");
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    app.expectSave(srt);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    app.expectSave("").cancel();
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "old");
    EXPECT_TRUE(app.isLoaded<FrmSrt_2>());

    app.expectSave(srt);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    app.expectMessage("Save successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "1\r\n00:00:00,000 --> 00:00:00,000\r\nLine 1\r\n\r\n");
}

// A target that can't be written: the user is told, and nothing timed is lost.
TEST_F(FrmSrt2Test, FailedSaveKeepsTheWindowAndItsMarks) {
    FrmSrt_2 &w = openLines(2);
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    media.userPause();
    markAt(w, media, 1.5, 2.5);
    EXPECT_TRUE(fs::exists(app.path("makesrt2.tmp")));
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    markAt(w, media, 3.5, 4.5);

    const std::string unwritable = (app.folder() / "no such folder" / "out.srt").string();
    app.expectSave(unwritable);
    app.expectMessage(
        "Cannot write the file! Please save it under another name or in another folder.",
        Icon::Exclamation);
    w.CmdFinish.click();
    EXPECT_TRUE(app.isLoaded<FrmSrt_2>());
    EXPECT_FALSE(w.stepDone());
    EXPECT_TRUE(w.CmdFinish.enabled());
    EXPECT_TRUE(fs::exists(app.path("makesrt2.tmp")));

    app.expectSave(srt);
    app.expectMessage("Save successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(srt), "1\r\n00:00:01,500 --> 00:00:02,500\r\nLine 1\r\n\r\n"
                              "2\r\n00:00:03,500 --> 00:00:04,500\r\nLine 2\r\n\r\n");
}

// The player reads 0 once stopped, whatever position is put after the stop; it must stay stopped
// until the user starts it.
TEST_F(FrmSrt2Test, StopKeepsThePlayerStoppedUntilTheUserPlays) {
    FrmSrt_2 &w = openLines(3);
    // Nothing open reads -1; the file opened and stopped reads 0, and still plays nothing.
    app.advance(500);
    FakeMedia &media = openSong(w);
    app.advance(500);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);
    w.CmdStart.click();
    app.advance(3000);
    w.CmdStop.click();
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_FALSE(w.CmdPause.visible());
    EXPECT_EQ(w.LblNow.text(), "00:00:00.000");
    app.advance(1000);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);
    EXPECT_TRUE(w.CmdStart.visible());

    // Play on the player's own controls: the window takes over and starts from the beginning.
    const std::size_t calls = media.calls().size();
    media.userPlay();
    app.advance(50);
    EXPECT_EQ(std::vector<std::string>(media.calls().begin() + calls, media.calls().end()),
              (std::vector<std::string>{"open " + song, "play"}));
    EXPECT_FALSE(w.CmdStart.visible());
    EXPECT_TRUE(w.CmdPause.visible());
    EXPECT_TRUE(w.CmdStop.enabled());
}

TEST_F(FrmSrt2Test, TheLastEndMarkWhilePausedLeavesThePlayerStopped) {
    FrmSrt_2 &w = openLines(1);
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    app.advance(1000);
    w.CmdPause.click();
    press(keys::F9);
    app.expectMessage("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
    press(keys::F10);
    app.advance(500);
    EXPECT_EQ(media.state(), FakeMedia::State::Stopped);
}

TEST_F(FrmSrt2Test, PauseHoldsAndStartGoesOnWhereItStands) {
    FrmSrt_2 &w = openLines(3);
    FakeMedia &media = openSong(w);
    w.CmdStart.click();
    app.advance(2000);
    w.CmdPause.click();
    EXPECT_EQ(w.CmdStart.text(), "End");
    app.advance(1000);
    EXPECT_EQ(media.state(), FakeMedia::State::Paused);
    w.CmdStart.click();
    EXPECT_EQ(media.state(), FakeMedia::State::Playing);
    EXPECT_DOUBLE_EQ(media.position(), 2);
    w.CmdForward.click();
    EXPECT_DOUBLE_EQ(media.position(), 7);
    // Moved while paused with the player's own bar, playback is taken over where it stands.
    w.CmdPause.click();
    media.userSeek(30);
    app.advance(50);
    EXPECT_EQ(media.state(), FakeMedia::State::Playing);
    EXPECT_NEAR(media.position(), 30, 0.06);
}

TEST_F(FrmSrt2Test, UnplayableMediaIsReportedAndTheOpenDialogShowsAgain) {
    FrmSrt_2 &w = openLines(2);
    const std::string bad = (app.folder() / "bad.wav").string();
    app.setMediaUnplayable(bad);
    app.expectOpen(bad);
    w.CmdOpenMedia.click();
    app.expectMessage("Invalid media file!", Icon::Exclamation);
    app.expectOpen("").cancel();
    w.CmdStart.click();
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_FALSE(w.CmdPause.visible());
    app.advance(200);

    app.setMediaDuration(song, 60);
    app.expectMessage("Invalid media file!", Icon::Exclamation);
    app.expectOpen(song);
    w.CmdStart.click();
    w.CmdStart.click();
    EXPECT_EQ(app.media(w.MediaPlayer1).state(), FakeMedia::State::Playing);
}

TEST_F(FrmSrt2Test, FontDialogSetsTheThreeLines) {
    FrmSrt_2 &w = openLines(2);
    expectDisplayFontDialog<FrmSrt_2>(app, w, [&]() -> FrmSrt_2 & {
        app.expectMessage("Are you sure to fail to make subtitle?", Icon::Exclamation)
            .answer(Answer::Yes);
        w.unload();
        return openLines(2);
    });
}

TEST_F(FrmSrt2Test, ClosingAsksUnlessSavedAndKeepsTheProgressFile) {
    writeBytes(app.path("help.chm"), "");
    app.show<FrmMain>().hide();
    FrmSrt_2 &w = openLines(3);
    press(keys::F9);
    press(keys::F10);
    app.expectMessage("Are you sure to fail to make subtitle?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(app.isLoaded<FrmSrt_2>());
    app.expectMessage("Are you sure to fail to make subtitle?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_TRUE(fs::exists(app.path("makesrt2.tmp")));
}

// A hand-over file that can't be read closes the window back to the editor, which offers the file
// as its resume file.
TEST_F(FrmSrt2Test, AnUnreadableHandOverFileGoesBackToTheEditor) {
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    app.show<FrmSrt_2>();
    EXPECT_FALSE(app.isLoaded<FrmSrt_2>());
    ASSERT_TRUE(app.isLoaded<FrmSrt_1>());
    EXPECT_TRUE(app.find<FrmSrt_1>()->visible());
    EXPECT_EQ(app.find<FrmSrt_1>()->ListLrc.listCount(), 0);
    app.find<FrmSrt_1>()->unload();

    fs::create_directory(app.path("makesrt.tmp")); // opens, but reads nothing
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    app.expectMessage("Would you like to continue with last time's?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    app.show<FrmSrt_2>();
    EXPECT_FALSE(app.isLoaded<FrmSrt_2>());
    EXPECT_TRUE(app.find<FrmSrt_1>()->visible());
    EXPECT_FALSE(fs::exists(app.path("makesrt.tmp")));
}

TEST_F(FrmSrt2Test, ResizingScalesTheControls) {
    FrmSrt_2 &w = openLines(2);
    w.show();
    ASSERT_EQ(w.clientWidth(), 10080);
    ASSERT_EQ(w.clientHeight(), 6720);
    app.resize(w, 15120, 13440);
    EXPECT_EQ(w.Label2.left(), 900);
    EXPECT_EQ(w.Label2.top(), 10680);
    EXPECT_EQ(w.Label2.width(), 13320);
    EXPECT_EQ(w.Label2.height(), 1080);
    EXPECT_EQ(w.MediaPlayer1.width(), 9450);
    EXPECT_EQ(w.MediaPlayer1.height(), 7680);
    app.resize(w, 10080, 6720);
    EXPECT_EQ(w.Label2.left(), 600);
    EXPECT_EQ(w.Label2.width(), 8880);
}

} // namespace
} // namespace sorvanta
