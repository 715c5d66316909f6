/*
 * Drives windows under the headless app with a simulated clock. Expectations queued on the app
 * answer open-file, input and message boxes in order, while advance() and doEvents() move time so
 * timers tick and the fake media behind each MediaPlayer plays on. FrmPlayer ties a file dialog,
 * an input box, a player and three timers together; FrmDelay waits inside a click handler so tests
 * can see timers and scheduled clicks run during the wait. Other tests check the order of due
 * timers, that a window closed by its own timer stops ticking, and that unexpected or unused
 * dialog expectations become failures. The app also keeps a record of clipboard, started programs
 * and opened addresses.
 */
#include "support/headless_app.h"

#include <gmock/gmock.h>

namespace sorvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TestApp;

// A small window whose handlers use a message box, an input box, a timer and the player.
class FrmPlayer : public Form {
public:
    FrmPlayer() {
        move(0, 0, 4800, 3600);
        // Intervals are in milliseconds; Timer1 and Timer2 share 50 so their ticks fall due
        // together, and Timer3 is due with them every 100.
        Timer1.setInterval(50);
        Timer2.setInterval(50);
        Timer3.setInterval(100);
        CmdOpen.onClick = [this] { openAudio(); };
        CmdStart.onClick = [this] { start(); };
        Timer1.onTimer = [this] {
            LblNow.setText(std::to_string(MediaPlayer1.controls.currentPosition()));
            ticks.push_back("Timer1");
        };
        Timer2.onTimer = [this] { ticks.push_back("Timer2"); };
        Timer3.onTimer = [this] { ticks.push_back("Timer3"); };
    }

    Button CmdOpen, CmdStart;
    Label LblNow;
    Timer Timer1, Timer2, Timer3;
    MediaPlayer MediaPlayer1;
    std::vector<std::string> ticks;
    FileDialog dialog{.title = "Open", .filter = "Audio (*.wav)|*.wav", .fileName = {}};

private:
    void openAudio() {
        // An empty path from the dialog leaves the player as it was.
        std::string path = openFile(dialog);
        if (path.empty())
            return;
        MediaPlayer1.setURL(path);
        // Setting the URL starts playing by itself, so stopping right away leaves the file open at
        // 0; the fake records "open" then "stop".
        MediaPlayer1.controls.stop();
    }
    void start() {
        // The input is read before playing, so the box is shown even when the file then fails to
        // play.
        std::string delay = inputBox("Delay?");
        try {
            MediaPlayer1.controls.play();
        } catch (const MediaError &) {
            msgBox("Invalid audio file!", Icon::Exclamation);
            unload();
            return;
        }
        Timer1.setEnabled(true);
        LblNow.setText("delay " + delay);
    }
};

TEST(Headless, AWindowSessionWithDialogsTimerAndPlayer) {
    TestApp app;
    std::string song = app.path("song.wav");
    // Writes a small file at the path, then gives the fake media a 10 s length for it.
    testing::writeBytes(song, "RIFF");
    app.setMediaDuration(song, 10);
    auto &w = app.show<FrmPlayer>();

    app.expectOpen(song).title("Open").filter("Audio (*.wav)|*.wav");
    w.CmdOpen.click();
    auto &player = app.media(w.MediaPlayer1);
    EXPECT_EQ(player.state(), FakeMedia::State::Stopped);
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), 0);

    app.expectInput("Delay?").answer("3");
    w.CmdStart.click();
    EXPECT_EQ(w.LblNow.text(), "delay 3");
    app.advance(1000);
    EXPECT_DOUBLE_EQ(w.MediaPlayer1.controls.currentPosition(), 1.0);
    // Timer1 sets the label from std::to_string of the position, hence six decimals.
    EXPECT_EQ(w.LblNow.text(), "1.000000");

    w.MediaPlayer1.settings.setRate(2);
    // At rate 2, 500 ms add 1 s: from 1.0 to 2.0.
    app.advance(500);
    EXPECT_DOUBLE_EQ(w.MediaPlayer1.controls.currentPosition(), 2.0);
    w.MediaPlayer1.controls.pause();
    app.advance(500);
    EXPECT_DOUBLE_EQ(w.MediaPlayer1.controls.currentPosition(), 2.0);
    w.MediaPlayer1.controls.setCurrentPosition(9.5);
    player.userPlay();
    // From 9.5, 300 ms passes the 10 s end, so the fake stops and the position reads 0.
    app.advance(300);
    EXPECT_EQ(player.state(), FakeMedia::State::Stopped); // reached the end
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), 0);
    // calls() records what the window ordered; the play through userPlay is not among them.
    EXPECT_THAT(player.calls(),
                ElementsAre("open " + song, "stop", "play", "rate 2", "pause", "seek 9.5"));
}

TEST(Headless, APlayerFailureReachesTheWindow) {
    TestApp app;
    std::string missing = app.path("missing.wav");
    auto &w = app.show<FrmPlayer>();
    app.expectOpen(missing);
    w.CmdOpen.click();
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), -1);
    // A cancelled input box still lets start() go on to play, which throws for the missing file.
    app.expectInput("Delay?").cancel();
    app.expectMessage("Invalid audio file!", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_FALSE(app.isLoaded<FrmPlayer>());
}

TEST(Headless, DueTimersFireInOrderOfDueTimeThenOfCreation) {
    TestApp app;
    auto &w = app.show<FrmPlayer>();
    w.Timer3.setEnabled(true);
    w.Timer2.setEnabled(true);
    // Enabled in reverse, yet at 50 ms Timer1 ticks before Timer2: timers due together tick in
    // order of creation. At 100 ms all three are due and Timer3, made last, ticks last.
    w.Timer1.setEnabled(true);
    app.advance(99);
    EXPECT_THAT(w.ticks, ElementsAre("Timer1", "Timer2"));
    app.advance(1);
    EXPECT_THAT(w.ticks, ElementsAre("Timer1", "Timer2", "Timer1", "Timer2", "Timer3"));
    w.Timer2.setEnabled(false);
    w.ticks.clear();
    // Timer2 disabled, 100 ms brings Timer1 at 150 and 200 and Timer3 at 200.
    app.advance(100);
    EXPECT_THAT(w.ticks, ElementsAre("Timer1", "Timer1", "Timer3"));
}

TEST(Headless, AWindowClosedByItsOwnTimerStopsItsTimers) {
    TestApp app;
    auto &w = app.show<FrmPlayer>();
    int ticks = 0;
    w.Timer1.onTimer = [&] {
        ++ticks;
        while (app.monotonicSeconds() < 0.2) // waits inside its own tick: no second tick
            app.doEvents();
        // Timer1 was due at 50, 100 and 150 during the wait, but unloading the window leaves the
        // remaining time with no tick.
        w.unload();
    };
    w.Timer1.setEnabled(true);
    app.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(app.isLoaded<FrmPlayer>());
}

TEST(Headless, LettingEventsRunMovesTimeOnSoWaitsEnd) {
    TestApp app;
    auto &w = app.show<FrmPlayer>();
    w.Timer1.setEnabled(true);
    double start = app.monotonicSeconds();
    while (app.monotonicSeconds() - start <= 0.2)
        app.doEvents();
    // Each doEvents moves time on; the test expects ticks at 50, 100, 150 and 200 ms.
    EXPECT_EQ(w.ticks.size(), 4u);
}

// What a waiting window did; kept outside the window, which goes once it is closed.
struct DelayLog {
    // The window writes here through its log pointer, so a test reads it after the window has
    // gone.
    std::string outcome;
    int ticks = 0;
};

// A window that waits inside its Start handler while its countdown timer ticks, until the wait
// ends or the window is closed.
class FrmDelay : public Form {
public:
    FrmDelay() {
        Timer3.setInterval(100);
        Timer3.onTimer = [this] { ++log->ticks; };
        CmdStart.onClick = [this] {
            Timer3.setEnabled(true);
            // wait() returns true when the time ran out and false when its condition, the window
            // no longer loaded, held first.
            const bool ranOut = services().wait(delaySeconds, [this] { return !loaded(); });
            log->outcome = ranOut ? "ran out" : "ended early";
        };
        CmdExit.onClick = [this] { unload(); };
    }

    Button CmdStart, CmdExit;
    Timer Timer3;
    double delaySeconds = 0;
    DelayLog *log = nullptr;
};

TEST(Headless, AWaitLetsTimersAndUserActionsRunAndEndsAtItsTimeOrWhenItsConditionHolds) {
    struct Case {
        const char *name;
        double delaySeconds;
        // 0.3501 s ends at 351 ms, rounded up to a whole millisecond; ticks every 100 ms give 3 by
        // 350, 14 by 1450 and, with the tick before the click, 15 at 1500. A click set for 300 ms
        // after a 0.2 s wait never runs, since the wait ends at 200.
        int exitAtMs; // -1: the user does not click Exit
        const char *outcome;
        long long endsAtMs;
        int ticks;
    } cases[] = {
        {"runs out", 0.35, -1, "ran out", 350, 3},
        {"a fraction of a millisecond more", 0.3501, -1, "ran out", 351, 3},
        {"closed meanwhile", 3, 1450, "ended early", 1450, 14},
        // The timer, made before the click was scheduled, ticks first.
        {"closed as a tick falls due", 3, 1500, "ended early", 1500, 15},
        {"closed after the end", 0.2, 300, "ran out", 200, 2},
        {"no time", 0, -1, "ran out", 0, 0},
        {"a negative time", -2, -1, "ran out", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        DelayLog log;
        auto &w = app.show<FrmDelay>();
        w.delaySeconds = c.delaySeconds;
        w.log = &log;
        if (c.exitAtMs >= 0)
            app.schedule(c.exitAtMs, [&app] { app.form<FrmDelay>().CmdExit.click(); });
        w.CmdStart.click();
        EXPECT_EQ(log.outcome, c.outcome);
        EXPECT_EQ(app.now(), c.endsAtMs);
        EXPECT_EQ(log.ticks, c.ticks);
        // The window is still loaded only when the wait ran out rather than ended by Exit.
        EXPECT_EQ(app.isLoaded<FrmDelay>(), std::string(c.outcome) == "ran out");
    }
}

TEST(Headless, UnexpectedDialogsAndUnusedExpectationsFail) {
    // HeadlessApp is used directly so that failures() can be read after verify().
    HeadlessApp app;
    auto &w = app.show<FrmPlayer>();
    app.expectMessage("First", Icon::Information);
    app.expectInput("Never asked");
    // A message box with other text still answers Ok but is a failure; the unexpected YesNo box
    // answers No, and verify() adds the input expectation never shown.
    EXPECT_EQ(w.msgBox("Other", Icon::Information), Answer::Ok);
    EXPECT_EQ(w.msgBox("Sure?", Icon::Question, Buttons::YesNo), Answer::No);
    app.verify();
    ASSERT_EQ(app.failures().size(), 3u);
    EXPECT_THAT(app.failures()[0], HasSubstr("\"Other\", expected \"First\""));
    EXPECT_THAT(app.failures()[1], HasSubstr("unexpected message box \"Sure?\""));
    EXPECT_THAT(app.failures()[2], HasSubstr("\"Never asked\" was never shown"));
}

TEST(Headless, RecordsWhatTheProgramDidToTheDesktop) {
    TestApp app;
    app.clearClipboard();
    app.setClipboardText("/tmp/out.srt");
    // The app keeps a record of the program started, with each argument kept whole.
    app.startProgram("xdg-open", {"/a b/help.chm"});
    app.openAddress("https://example.org");
    EXPECT_EQ(app.clipboardText(), "/tmp/out.srt");
    ASSERT_EQ(app.startedPrograms().size(), 1u);
    EXPECT_THAT(app.startedPrograms()[0].arguments, ElementsAre("/a b/help.chm"));
    EXPECT_THAT(app.openedAddresses(), ElementsAre("https://example.org"));
    EXPECT_TRUE(std::filesystem::is_directory(app.programFolder()));
}

} // namespace
} // namespace sorvanta
