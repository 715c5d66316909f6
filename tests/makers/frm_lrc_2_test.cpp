/*
 * Tests step 2 of LRC Maker mode 1, where lines handed over in makelrc.tmp are timed by clicking
 * Add while the media plays. SetUp hides the main window, as it is while a tool is open, and gives
 * the song a length of 7200 s. The helpers open the window, open the song, pause it, and run one
 * 50 ms clock tick at a position, so that a tap takes that tick's sample. Each tap rewrites
 * makelrc2.tmp as groups of four CRLF lines (minutes, seconds, hundredths, text), and Next hands
 * the timed lines to FrmLrc_3.
 */
#include "makers/frm_lrc_2.h"
#include "makers/frm_lrc_3.h"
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
using testing::writeBytes;
namespace fs = std::filesystem;
using State = FakeMedia::State;

// Shown by the tap on the "(End)" line, which ends the timing.
constexpr const char *Finished = "LRC Timing finished, please click 'Next'";
// An answer of "<BR>", in any letter case as the insert test shows, adds an empty line.
constexpr const char *InsertPrompt =
    "Please enter the lyrics to be added to next line\nif a blank line is needed, enter'<BR>'";

class FrmLrc2Test : public HeadlessTest {
protected:
    void SetUp() override {
        writeBytes(app.path("help.chm"), "");
        app.show<FrmMain>().hide(); // a tool is open
        // 7200 s lets the seeks reach 6123.5 s.
        app.setMediaDuration(song, 7200);
    }

    // Step 2 as step 1's Next leaves it: the lines in makelrc.tmp.
    FrmLrc_2 &open(const std::string &handOver) {
        // The file is written before the window is shown, because showing reads the lines from it.
        writeBytes(app.path("makelrc.tmp"), handOver);
        return app.show<FrmLrc_2>();
    }

    void openAudio(FrmLrc_2 &w) {
        app.expectOpen(song);
        w.CmdOpenMedia.click();
    }

    // Opened, started and paused, so that each position is read as set.
    FrmLrc_2 &paused(const std::string &handOver) {
        // Start then Pause leaves the player still, so each userSeek holds until the next tick
        // reads it.
        FrmLrc_2 &w = open(handOver);
        openAudio(w);
        w.CmdStart.click();
        w.CmdPause.click();
        return w;
    }

    FakeMedia &player(FrmLrc_2 &w) { return app.media(w.MediaPlayer1); }

    // The clock ticks once at the position.
    void tickAt(FrmLrc_2 &w, double seconds) {
        player(w).userSeek(seconds);
        // One 50 ms advance runs the clock once, updating LblNow and the sample that the next tap
        // takes.
        app.advance(50);
    }

    void tapAt(FrmLrc_2 &w, double seconds) {
        tickAt(w, seconds);
        w.CmdAdd.click();
    }

    // Label3 holds the next line a tap will time, Label2 the last one timed and Label1 the one
    // before; past the end they show "(End)", and before the start they are empty.
    static std::vector<std::string> labels(const FrmLrc_2 &w) {
        return {w.Label1.text(), w.Label2.text(), w.Label3.text()};
    }

    std::string timingFile() const { return readBytes(app.path("makelrc2.tmp")); }

    std::string song = app.path("song.wav");
};

TEST_F(FrmLrc2Test, LoadsTheHandedOverLinesWithRunsOfEmptyLinesShrunk) {
    // Leading empty lines are dropped and the two empty lines between A and B become one. That
    // leaves 3 lines (A, "", B), numbered from 1, with "(End)" at index 4.
    FrmLrc_2 &w = open("\r\n\r\nA\r\n\r\n\r\nB\r\n");
    EXPECT_EQ(w.caption(), "LRC Maker Mode 1 - Step 2 - Sorvanta");
    EXPECT_EQ(w.TotalLines, 3);
    EXPECT_EQ(w.LineText[2], "");
    EXPECT_EQ(w.LineText[4], "(End)");
    EXPECT_EQ(labels(w), (std::vector<std::string>{"", "", "A"}));
    EXPECT_EQ(w.Label2.foreColor(), rgb(0, 0, 0));
    EXPECT_EQ(w.Label3.foreColor(), rgb(192, 192, 192));
    EXPECT_EQ(w.LblNow.text(), "00:00.00");
    EXPECT_TRUE(fs::exists(app.path("makelrc.tmp"))); // until a tap has written the timing
    // Until media is open, Add is hidden and Start disabled. Pause is enabled but stays hidden
    // until playing.
    EXPECT_FALSE(w.CmdAdd.visible());
    EXPECT_FALSE(w.CmdStart.enabled());
    EXPECT_FALSE(w.CmdNext.enabled());
    EXPECT_TRUE(w.CmdPause.enabled());
    EXPECT_FALSE(w.CmdPause.visible());
}

// With no makelrc.tmp the window still shows and reports the error, leaving only "(End)" to time
// and StepDone false.
TEST_F(FrmLrc2Test, AMissingHandOverFileIsReportedAndTheWindowStaysUsable) {
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    FrmLrc_2 &w = app.show<FrmLrc_2>();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(w.StepDone);
    EXPECT_EQ(w.Label3.text(), "(End)");
}

TEST_F(FrmLrc2Test, EachTapTakesTheLastTicksSampleAndRewritesTheTimingFile) {
    FrmLrc_2 &w = open("A\r\nB\r\nC\r\n");
    openAudio(w);
    EXPECT_EQ(player(w).state(), State::Stopped);
    EXPECT_TRUE(w.CmdAdd.visible());
    EXPECT_FALSE(w.CmdOpenMedia.visible());
    w.CmdAdd.click(); // before Start: no tick yet
    // The tap before any tick stores 0 minutes, 0 seconds, 0 hundredths.
    EXPECT_EQ(timingFile(), " 0 \r\n 0 \r\n 0 \r\nA\r\n");

    w.CmdStart.click();
    // Start opens the song again before playing; the first open and stop come from opening the
    // audio.
    EXPECT_EQ(player(w).calls(),
              (std::vector<std::string>{"open " + song, "stop", "open " + song, "play"}));
    EXPECT_TRUE(w.CmdPause.visible());
    EXPECT_TRUE(w.CmdAdd.hasFocus());
    // One second of ticks shows 00:01.00.
    app.advance(1000);
    EXPECT_EQ(w.LblNow.text(), "00:01.00");
    w.CmdPause.click();
    EXPECT_EQ(w.CmdStart.text(), "Continue");
    tapAt(w, 12.34);
    // A seek to 12.34 shows as 00:12.33, and the timing file stores 12 seconds 33.
    EXPECT_EQ(w.LblNow.text(), "00:12.33");
    player(w).userSeek(65.07);
    w.CmdAdd.click(); // no tick since the last tap: the same sample
    // With no tick between them, B and C both get 0:12.33.
    EXPECT_EQ(timingFile(), " 0 \r\n 0 \r\n 0 \r\nA\r\n 0 \r\n 12 \r\n 33 \r\nB\r\n"
                            " 0 \r\n 12 \r\n 33 \r\nC\r\n");
    EXPECT_EQ(labels(w), (std::vector<std::string>{"B", "C", "(End)"}));
    tickAt(w, 6123.5);
    // 6123.5 s is 102 minutes 3.5 seconds; the minutes are shown in full past 99.
    EXPECT_EQ(w.LblNow.text(), "102:03.50");

    app.expectMessage(Finished, Icon::Information);
    // The tap on "(End)" ends the timing: CurrentLine moves past the three lines, the player
    // stops, and every control but Next is disabled.
    w.CmdAdd.click();
    EXPECT_EQ(w.CurrentLine, 4);
    EXPECT_EQ(w.TimedCount, 3);
    EXPECT_EQ(player(w).state(), State::Stopped);
    for (Button *b :
         {&w.CmdAdd, &w.CmdStart, &w.CmdPause, &w.CmdStop, &w.CmdForward, &w.CmdBackward})
        EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(w.CmdNext.enabled());

    // Next unloads step 2 and gives FrmLrc_3 one "[mm:ss.xx]text" line per timed line.
    w.CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmLrc_2>());
    ASSERT_TRUE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(app.find<FrmLrc_3>()->visible());
    EXPECT_EQ(app.find<FrmLrc_3>()->LrcLines,
              (std::vector<std::string>{"[00:00.00]A", "[00:12.33]B", "[00:12.33]C"}));
}

TEST_F(FrmLrc2Test, BackwardDropsTheTimingsAtOrAfterTheNewPosition) {
    FrmLrc_2 &w = paused("A\r\nB\r\nC\r\nD\r\n");
    tapAt(w, 1);
    tapAt(w, 1.99);
    tapAt(w, 2);
    const std::string threeTimed = timingFile();
    player(w).userSeek(7);
    // From 7 s, Backward goes to 2 s. It drops timings at or after 2 s, which is only C's, so
    // TimedCount falls to 2 and C is next to time.
    w.CmdBackward.click();
    EXPECT_EQ(w.TimedCount, 2);
    EXPECT_EQ(w.CurrentLine, 2);
    EXPECT_EQ(w.Tag[3], TimeTag{});
    EXPECT_EQ(labels(w), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(timingFile(), threeTimed); // until the next tap
    tapAt(w, 3);
    // C is timed again at 3 s, and the file now holds that timing.
    EXPECT_EQ(timingFile(), " 0 \r\n 1 \r\n 0 \r\nA\r\n 0 \r\n 1 \r\n 99 \r\nB\r\n"
                            " 0 \r\n 3 \r\n 0 \r\nC\r\n");

    w.CmdForward.click();
    // Forward from 3 s goes to 8 s, 5 s ahead.
    EXPECT_DOUBLE_EQ(player(w).position(), 8);
    // Backward from 4 s stops at 0 s and drops A's timing at 1 s as well.
    player(w).userSeek(4);
    w.CmdBackward.click(); // to 0, before every timing
    EXPECT_EQ(w.TimedCount, 0);
    EXPECT_EQ(labels(w), (std::vector<std::string>{"", "", "A"}));
}

TEST_F(FrmLrc2Test, InsertAndDeleteAroundTheCurrentLine) {
    FrmLrc_2 &w = open("A\r\nB\r\nC\r\n");
    // The insert goes before A, the current line, and "<bR>" becomes an empty line.
    app.expectInput(InsertPrompt, "Please input lyrics").defaultText("").answer("<bR>");
    w.CmdLrcAdd.click();
    EXPECT_EQ(w.TotalLines, 4);
    EXPECT_EQ(w.LineText[1], "");
    EXPECT_EQ(w.LineText[2], "A");
    EXPECT_EQ(w.LineText[5], "(End)");
    // A cancelled prompt adds nothing.
    app.expectInput(InsertPrompt, "Please input lyrics").cancel();
    w.CmdLrcAdd.click();
    EXPECT_EQ(w.TotalLines, 4);

    // The question ends with the next line's text, here the empty inserted line; answering No
    // keeps it.
    app.expectMessage("Are you sure to delete next line?\n", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdLrcDel.click();
    EXPECT_EQ(w.TotalLines, 4);
    app.expectMessage("Are you sure to delete next line?\n", Icon::Exclamation).answer(Answer::Yes);
    // Yes removes the empty line, leaving A, B and C.
    w.CmdLrcDel.click();
    EXPECT_EQ(w.TotalLines, 3);
    EXPECT_EQ(labels(w), (std::vector<std::string>{"", "", "A"}));

    // While playing, an insert pauses first.
    openAudio(w);
    w.CmdStart.click();
    w.CmdPause.click();
    tapAt(w, 1);
    tapAt(w, 2);
    w.CmdStart.click();
    EXPECT_EQ(player(w).state(), State::Playing);
    app.expectInput(InsertPrompt, "Please input lyrics").answer("New");
    // The insert pauses the player and shows Start again. New becomes the next line after the
    // timed A and B.
    w.CmdLrcAdd.click();
    EXPECT_EQ(player(w).state(), State::Paused);
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_FALSE(w.CmdPause.visible());
    EXPECT_EQ(labels(w), (std::vector<std::string>{"A", "B", "New"}));

    app.expectMessage("Are you sure to delete next line?\nNew", Icon::Exclamation)
        .answer(Answer::Yes);
    // New and then C are deleted, so "(End)" follows B.
    w.CmdLrcDel.click();
    app.expectMessage("Are you sure to delete next line?\nC", Icon::Exclamation)
        .answer(Answer::Yes);
    w.CmdLrcDel.click();
    EXPECT_EQ(labels(w), (std::vector<std::string>{"A", "B", "(End)"}));
    app.expectMessage("Can not delete next line", Icon::Exclamation).buttons(Buttons::Ok);
    // With only "(End)" after B, the delete is refused and two lines remain.
    w.CmdLrcDel.click();
    EXPECT_EQ(w.TotalLines, 2);

    // After the finishing tap an insert changes the labels only; a delete is refused.
    app.expectMessage(Finished, Icon::Information);
    // This tap on "(End)" ends the timing.
    w.CmdAdd.click();
    app.expectInput(InsertPrompt, "Please input lyrics").answer("Late");
    w.CmdLrcAdd.click();
    // After the timing has ended, the inserted line appears only in Label3.
    EXPECT_EQ(labels(w), (std::vector<std::string>{"B", "(End)", "Late"}));
    app.expectMessage("Can not delete next line", Icon::Exclamation);
    w.CmdLrcDel.click();
    // With a second insert there is a next line to delete; no line follows it then.
    app.expectInput(InsertPrompt, "Please input lyrics").answer("Later");
    w.CmdLrcAdd.click();
    EXPECT_EQ(labels(w), (std::vector<std::string>{"B", "(End)", "Later"}));
    app.expectMessage("Are you sure to delete next line?\nLater", Icon::Exclamation)
        .answer(Answer::Yes);
    w.CmdLrcDel.click();
    EXPECT_EQ(labels(w), (std::vector<std::string>{"B", "(End)", "(End)"}));
    // Only A and B reach the LRC lines; Late and Later never do.
    w.CmdNext.click();
    EXPECT_EQ(app.find<FrmLrc_3>()->LrcLines,
              (std::vector<std::string>{"[00:01.00]A", "[00:02.00]B"}));
}

TEST_F(FrmLrc2Test, OneLineOnlyCannotBeDeleted) {
    FrmLrc_2 &w = open("Only\r\n");
    app.expectMessage("Can not delete next line", Icon::Exclamation);
    w.CmdLrcDel.click();
    // A window with one line never deletes it.
    EXPECT_EQ(w.TotalLines, 1);
}

TEST_F(FrmLrc2Test, AtMost999LinesAreTimed) {
    std::string handOver;
    for (int i = 1; i <= 1001; ++i)
        handOver += "line " + std::to_string(i) + "\r\n";
    // The 1001 handed-over lines are cut to 999, with this warning on opening.
    app.expectMessage("Only the first 999 lines can be timed; the lines after them are left out.",
                      Icon::Exclamation);
    FrmLrc_2 &w = open(handOver);
    EXPECT_EQ(w.TotalLines, 999);
    EXPECT_EQ(w.LineText[999], "line 999");
    EXPECT_EQ(w.LineText[1000], "(End)");
    // At 999 lines an insert is refused.
    app.expectMessage("Can not add more lines: 999 lines at most", Icon::Exclamation);
    w.CmdLrcAdd.click();
    EXPECT_EQ(w.TotalLines, 999);
}

TEST_F(FrmLrc2Test, NoToTheExitQuestionPlaysAgainAndYesLeavesTheTimingFile) {
    FrmLrc_2 &w = paused("A\r\nB\r\n");
    tapAt(w, 1);
    const std::string question = "If you exit now, everything will be LOST\rAre you sure to exit?";
    // No returns false from unload and plays again, although the player was paused, and the main
    // window stays hidden.
    app.expectMessage(question, Icon::Exclamation).buttons(Buttons::YesNo).answer(Answer::No);
    EXPECT_FALSE(w.unload());
    EXPECT_EQ(player(w).state(), State::Playing);
    EXPECT_FALSE(app.find<FrmMain>()->visible());

    app.expectMessage(question, Icon::Exclamation).answer(Answer::Yes);
    // Yes closes the window, shows the main window, and leaves makelrc2.tmp with A's timing.
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_EQ(timingFile(), " 0 \r\n 1 \r\n 0 \r\nA\r\n");
}

TEST_F(FrmLrc2Test, NothingTimedGoesBackToTheMainWindow) {
    // Two empty lines leave nothing to time, so Label3 already shows "(End)".
    FrmLrc_2 &w = open("\r\n\r\n");
    EXPECT_EQ(w.Label3.text(), "(End)");
    openAudio(w);
    app.expectMessage(Finished, Icon::Information);
    w.CmdAdd.click();
    app.expectMessage("You havn't time any lyrics!", Icon::Exclamation);
    // Next with nothing timed returns to the main window, with neither step loaded.
    w.CmdNext.click();
    EXPECT_FALSE(app.isLoaded<FrmLrc_2>());
    EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
}

TEST_F(FrmLrc2Test, StopThenStartPlaysFromTheBeginningAndTimingGoesOn) {
    FrmLrc_2 &w = open("A\r\nB\r\n");
    openAudio(w);
    w.CmdStart.click();
    app.advance(2000);
    // After 2 s of play, A is timed at 00:02.00.
    w.CmdAdd.click();
    w.CmdStop.click();
    // Stop resets LblNow, relabels Start and disables itself.
    EXPECT_EQ(w.LblNow.text(), "00:00.00");
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_FALSE(w.CmdStop.enabled());
    EXPECT_EQ(player(w).state(), State::Stopped);
    // Start opens the song again and plays from 0, so 500 ms later B gets 00:00.50.
    w.CmdStart.click();
    EXPECT_EQ(player(w).calls().back(), "play");
    EXPECT_EQ(player(w).calls()[player(w).calls().size() - 2], "open " + song);
    app.advance(500);
    w.CmdAdd.click();
    EXPECT_EQ(timingFile(), " 0 \r\n 2 \r\n 0 \r\nA\r\n 0 \r\n 0 \r\n 50 \r\nB\r\n");
}

TEST_F(FrmLrc2Test, AFileThatWillNotPlayAsksForAnotherOne) {
    FrmLrc_2 &w = open("A\r\nB\r\n");
    // Cancel brings the dialog once more; a second Cancel leaves the window as it was.
    app.expectOpen("").cancel();
    app.expectOpen("").cancel();
    w.CmdOpenMedia.click();
    EXPECT_TRUE(w.CmdOpenMedia.visible());
    EXPECT_FALSE(w.CmdStart.enabled());

    const std::string broken = app.path("broken.wav");
    // The unplayable file is accepted by the open dialog. The first Start then reports it, opens
    // song in its place and does not play; the second Start plays.
    app.setMediaUnplayable(broken);
    app.expectOpen(broken);
    w.CmdOpenMedia.click();
    app.expectMessage("Invalid audio file!", Icon::Exclamation);
    app.expectOpen(song);
    w.CmdStart.click();
    EXPECT_FALSE(w.CmdPause.visible());
    w.CmdStart.click();
    EXPECT_TRUE(w.CmdPause.visible());
    EXPECT_EQ(player(w).state(), State::Playing);
    EXPECT_EQ(w.MediaPath, song);
}

TEST_F(FrmLrc2Test, TheFontGoesToTheThreeLines) {
    FrmLrc_2 &w = open("A\r\n");
    // The callback rebuilds the window by leaving it with Yes and opening it again with the same
    // line.
    expectDisplayFontDialog<FrmLrc_2>(app, w, [&]() -> FrmLrc_2 & {
        app.expectMessage("If you exit now, everything will be LOST\rAre you sure to exit?",
                          Icon::Exclamation)
            .answer(Answer::Yes);
        w.unload();
        return open("A\r\n");
    });
}

TEST_F(FrmLrc2Test, ATimingFileThatCannotBeWrittenIsReportedAndTheTapCounts) {
    FrmLrc_2 &w = paused("A\r\nB\r\n");
    // A directory named makelrc2.tmp makes the timing write fail.
    fs::create_directory(app.path("makelrc2.tmp"));
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    tapAt(w, 1);
    // The failed write is reported, but the tap still counts and the labels move on.
    EXPECT_EQ(w.TimedCount, 1);
    EXPECT_EQ(labels(w), (std::vector<std::string>{"", "A", "B"}));
}

// Step 3 reads the timing file: a last tap that could not be written would leave its line out of
// the LRC file, which would still be made "successfully".
TEST_F(FrmLrc2Test, NextWritesTheTimingFileThatMissedTheLastTap) {
    FrmLrc_2 &w = paused("A\r\nB\r\n");
    tapAt(w, 1);
    fs::remove(app.path("makelrc2.tmp"));
    // The timing file becomes unwritable after A's tap, so B's tap is reported and is missing from
    // the file.
    fs::create_directory(app.path("makelrc2.tmp"));
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    tapAt(w, 2);
    app.expectMessage(Finished, Icon::Information);
    w.CmdAdd.click();

    // Still not writable: Next says so, and the window stays with its timing.
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    // Next writes the timing again, reports the failure, and keeps the window with Next still
    // enabled.
    w.CmdNext.click();
    ASSERT_TRUE(app.isLoaded<FrmLrc_2>());
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(w.CmdNext.enabled());

    fs::remove(app.path("makelrc2.tmp"));
    // Once the path is writable, Next writes both timings and moves on to step 3.
    w.CmdNext.click();
    ASSERT_TRUE(app.isLoaded<FrmLrc_3>());
    EXPECT_EQ(app.find<FrmLrc_3>()->LrcLines,
              (std::vector<std::string>{"[00:01.00]A", "[00:02.00]B"}));
}

// The lines live in makelrc.tmp until a tap has put them into makelrc2.tmp, so that a program
// killed before that loses nothing; leaving the window gives them up.
TEST_F(FrmLrc2Test, TheHandOverFileStaysUntilATapHasWrittenTheTiming) {
    const std::string handOver = app.path("makelrc.tmp");
    FrmLrc_2 &w = paused("A\r\nB\r\n");
    fs::create_directory(app.path("makelrc2.tmp"));
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    tapAt(w, 1);
    // A failed timing write leaves makelrc.tmp in place.
    EXPECT_EQ(readBytes(handOver), "A\r\nB\r\n");
    fs::remove(app.path("makelrc2.tmp"));
    tapAt(w, 2);
    // The first successful timing write removes makelrc.tmp.
    EXPECT_FALSE(fs::exists(handOver));

    const std::string question = "If you exit now, everything will be LOST\rAre you sure to exit?";
    app.expectMessage(question, Icon::Exclamation).answer(Answer::Yes);
    w.unload();

    FrmLrc_2 &untapped = open("C\r\n");
    app.expectMessage(question, Icon::Exclamation).answer(Answer::Yes);
    untapped.unload();
    // Leaving a window that was never tapped removes makelrc.tmp as well.
    EXPECT_FALSE(fs::exists(handOver));
}

} // namespace
} // namespace sorvanta
