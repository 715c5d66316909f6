/*
 * Drives the LRC Show window as a user meets it, through the main window's button, and checks its
 * three lyric labels, its clock label and its buttons as time passes. Without audio a free clock
 * runs on the app's simulated time (advance, schedule, now); with a partner audio file the
 * player's position drives the lines through FakeMedia. Every dialog is answered by an expectation
 * queued before the click that raises it. The tests cover start delays with a countdown, pause,
 * stop, seeks of 5 s and 1 s, jumps, partner lookup, failures that close the window, the font
 * dialog, and font sizes that follow the window height.
 */
#include "display/frm_lrc_show.h"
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
using testing::writeBytes;
namespace fs = std::filesystem;

constexpr Color Black = rgb(0, 0, 0);
constexpr Color Red = rgb(255, 0, 0);

// The filter the lyrics open dialog must be given.
constexpr const char *LrcFilter = "LRC Lyrics File (*.lrc)|*.lrc";
// Asked on Start before the first run or after Stop; ContinuePrompt is asked once the button reads
// Continue.
constexpr const char *StartPrompt =
    "Please input the delay (0-1000sec), lyrics will start to show after that. (used to refer "
    "lyrics when recording your album)";
constexpr const char *ContinuePrompt =
    "Please input the delay (0-1000sec), lyrics will continue to show after that";
constexpr const char *AudioQuestion = "Corresponding audio file found, would you like it played?";

// Two lines at the same time, so that they move in on two ticks one after the other.
constexpr const char *Song = "[ti:Song]\r\n"
                             "[00:00.00]one\r\n"
                             "[00:01.00]two\r\n"
                             "[00:02.00]three\r\n"
                             "[00:02.00]four\r\n"
                             "[00:04.00]five\r\n";

// The three lyric labels in screen order: the line before, the current line and the next.
struct Lines {
    std::string previous, current, next;
    bool operator==(const Lines &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Lines &l) {
    return out << "[" << l.previous << "|" << l.current << "|" << l.next << "]";
}

class FrmLrcShowTest : public HeadlessTest {
protected:
    // As a user meets it: the main window, then its LRC Show button.
    FrmLrcShow &open() {
        writeBytes(app.path("help.chm"), "");
        // The main window hides while LRC Show is open and is shown again when it closes, which
        // mainWindowShown checks.
        app.show<FrmMain>().CmdLrcShow.click();
        FrmLrcShow *window = app.find<FrmLrcShow>();
        EXPECT_TRUE(window && window->visible());
        EXPECT_FALSE(app.find<FrmMain>()->visible());
        return *window;
    }

    // Creates the songs folder if needed and a file with the given bytes. An empty file is enough
    // to be found as a partner.
    std::string song(const std::string &name, const std::string &content = "") const {
        fs::create_directories(songs);
        const std::string path = (songs / name).string();
        writeBytes(path, content);
        return path;
    }

    // Opens the lyrics; with an audio partner beside it the question is answered as given.
    void openLyrics(FrmLrcShow &w, const std::string &path,
                    std::optional<Answer> playPartner = std::nullopt) {
        app.expectOpen(path).filter(LrcFilter);
        // No question is queued without playPartner, for lyrics with no audio file of a matching
        // name beside them.
        if (playPartner)
            app.expectMessage(AudioQuestion, Icon::Question)
                .buttons(Buttons::YesNo)
                .answer(*playPartner);
        w.CmdOpenLrc.click();
    }

    void start(FrmLrcShow &w, const std::string &delay = "") {
        // The prompt follows the button text: Start before the first run and after Stop, Continue
        // after a pause.
        app.expectInput(w.CmdStart.text() == "Start" ? StartPrompt : ContinuePrompt).answer(delay);
        w.CmdStart.click();
    }

    void jump(FrmLrcShow &w, const std::string &to) {
        app.expectInput("Please input the time to jump to in sec", "Jump to ..").answer(to);
        w.CmdJump.click();
    }

    static Lines lines(const FrmLrcShow &w) {
        return {w.Label1.text(), w.Label2.text(), w.Label3.text()};
    }

    bool mainWindowShown() const {
        const FrmMain *main = app.find<FrmMain>();
        return main && main->visible();
    }

    // Shared by every open() within a test, so files made by an earlier block are still there for
    // the next one.
    fs::path songs = app.folder() / "songs";
};

TEST_F(FrmLrcShowTest, OpensWithItsCaptionsAndRefusesStartWithoutLyrics) {
    FrmLrcShow &w = open();
    EXPECT_EQ(w.caption(), "LRC Show - Sorvanta");
    EXPECT_EQ(w.Label2.text(), "Please select an lyrics file");
    EXPECT_EQ(w.LblNow.text(), "00:00.00");
    EXPECT_EQ(w.Label1.font().name, "Times New Roman");
    EXPECT_EQ(w.Label3.font().name, "Times New Roman");
    EXPECT_TRUE(w.Label2.font().bold);
    EXPECT_FALSE(w.CmdStop.enabled());
    EXPECT_FALSE(w.CmdPause.visible());

    // Start without lyrics only shows this message: the button stays Start, no timer runs and the
    // window is not made topmost.
    app.expectMessage("Please select a lyrics file first", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_FALSE(w.topmost());

    // Exit unloads the window and brings the main window back.
    w.CmdExit.click();
    EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(FrmLrcShowTest, FreeClockMovesOneLinePerTickAndStopsAtTheLast) {
    FrmLrcShow &w = open();
    openLyrics(w, song("song.lrc", Song));
    EXPECT_FALSE(w.CmdOpenLrc.visible());
    EXPECT_TRUE(w.CmdStop.enabled());
    EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
    // Opening lyrics leaves no lrccon.tmp in the app folder.
    EXPECT_FALSE(fs::exists(app.path("lrccon.tmp")));

    start(w);
    EXPECT_FALSE(w.topmost());
    EXPECT_TRUE(w.CmdPause.visible());
    EXPECT_FALSE(w.CmdStart.visible());
    EXPECT_EQ(w.CmdStart.text(), "Continue");
    // After 50 ms the clock reads 0.05 and 'one', due at 0, has moved into the current label.
    app.advance(50);
    EXPECT_EQ(lines(w), (Lines{"", "one", "two"}));
    EXPECT_EQ(w.LblNow.text(), "00:00.05");
    app.advance(1200);
    EXPECT_EQ(lines(w), (Lines{"one", "two", "three"}));
    EXPECT_EQ(w.LblNow.text(), "00:01.25");
    app.advance(750); // 2.00 s: "three" is due, and "four" with it, but waits for the next tick
    EXPECT_EQ(lines(w), (Lines{"two", "three", "four"}));
    app.advance(50);
    EXPECT_EQ(lines(w), (Lines{"three", "four", "five"}));
    app.advance(3000);
    EXPECT_EQ(lines(w), (Lines{"four", "five", ""}));
    EXPECT_EQ(w.CurrentLine(), 5);
    // Brings the total to 61.25 s (5.05 s had passed). The last line stays current while the clock
    // keeps running and shows a minute part of 01.
    app.advance(61250 - 5050);
    EXPECT_EQ(lines(w), (Lines{"four", "five", ""}));
    EXPECT_EQ(w.LblNow.text(), "01:01.25");

    // Stop returns to the state just after loading: lines before 'one', clock at 0, and no further
    // ticks.
    w.CmdStop.click();
    EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
    EXPECT_EQ(w.LblNow.text(), "00:00.00");
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_FALSE(w.CmdStop.enabled());
    EXPECT_FALSE(w.Timer2.enabled());
    app.advance(500);
    EXPECT_EQ(w.LblNow.text(), "00:00.00");
}

TEST_F(FrmLrcShowTest, FreeClockPausesAndContinuesFromItsReading) {
    FrmLrcShow &w = open();
    openLyrics(w, song("song.lrc", Song));
    start(w);
    app.advance(1500);
    w.CmdPause.click();
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_EQ(w.LblNow.text(), "00:01.50");
    app.advance(10000);
    EXPECT_EQ(w.LblNow.text(), "00:01.50");
    EXPECT_EQ(lines(w), (Lines{"one", "two", "three"}));

    // 'abc' is no number, so Continue resumes at once from 1.50 s; in 750 ms the lines catch up to
    // 'five' next.
    start(w, "abc");
    app.advance(750);
    EXPECT_EQ(w.LblNow.text(), "00:02.25");
    EXPECT_EQ(lines(w), (Lines{"three", "four", "five"}));
}

TEST_F(FrmLrcShowTest, PlayerClockFollowsThePartnerAudio) {
    FrmLrcShow &w = open();
    // Both song.wav and song.wma exist, yet the expected media path is the wma, so the wma is the
    // one opened when both are there.
    const std::string wav = song("song.wav", "RIFF");
    song("song.wma", "");
    openLyrics(w, song("song.lrc", Song), Answer::Yes);
    EXPECT_TRUE(w.AudioLoaded());
    EXPECT_EQ(w.MediaPath(), wav.substr(0, wav.size() - 3) + "wma");
    EXPECT_FALSE(w.CmdOpenMedia.visible());
    FakeMedia &media = app.media(w.MediaPlayer1);
    // Loading opens the audio and stops it, so nothing plays before Start.
    EXPECT_EQ(media.calls(), (std::vector<std::string>{"open " + w.MediaPath(), "stop"}));

    start(w);
    EXPECT_EQ(media.state(), FakeMedia::State::Playing);
    // On the player clock, 0.95 s has 'one' current but not 'two', which is due at 1.00.
    app.advance(950);
    EXPECT_EQ(lines(w), (Lines{"", "one", "two"}));
    app.advance(300);
    EXPECT_EQ(w.LblNow.text(), "00:01.25");
    EXPECT_EQ(lines(w), (Lines{"one", "two", "three"}));

    w.CmdPause.click();
    EXPECT_EQ(media.state(), FakeMedia::State::Paused);
    app.advance(1000);
    EXPECT_EQ(w.LblNow.text(), "00:01.25");
    start(w);
    app.advance(1000);
    EXPECT_EQ(w.LblNow.text(), "00:02.25");

    // After Stop, Timer1 stays on, and the next Start opens the file again before play, so the
    // clock begins from 0.
    w.CmdStop.click();
    EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
    EXPECT_TRUE(w.Timer1.enabled());
    start(w);
    EXPECT_EQ(media.calls().back(), "play");
    EXPECT_EQ(media.calls()[media.calls().size() - 2], "open " + w.MediaPath());
    app.advance(50);
    EXPECT_EQ(w.LblNow.text(), "00:00.05");
}

TEST_F(FrmLrcShowTest, PartnersAreLookedForBesideTheChosenFile) {
    {
        // No leaves the free clock; only the file's own extension is replaced.
        FrmLrcShow &w = open();
        // song.mp3 and song.wav are found beside song.lrc, so the question comes; No keeps the
        // free clock and leaves Open Media offered.
        song("song.mp3");
        song("song.wav");
        openLyrics(w, song("song.lrc", Song), Answer::No);
        EXPECT_FALSE(w.AudioLoaded());
        EXPECT_TRUE(w.CmdOpenMedia.visible());
        w.CmdExit.click();
    }
    {
        // A folder with a dot and a name without one: nothing to ask about, not "../music.mp3".
        FrmLrcShow &w = open();
        song("music.mp3");
        fs::create_directories(songs / "music.d");
        openLyrics(w, song("music.d/lyrics", Song));
        EXPECT_FALSE(w.AudioLoaded());
        w.CmdExit.click();
    }
    {
        // Audio first: its lyrics load without a question.
        FrmLrcShow &w = open();
        song("tune.lrc", Song);
        // Opening tune.mp3 first loads tune.lrc beside it without an open dialog for the lyrics.
        app.expectOpen(song("tune.mp3", "ID3"));
        w.CmdOpenMedia.click();
        EXPECT_TRUE(w.AudioLoaded());
        EXPECT_FALSE(w.CmdOpenLrc.visible());
        EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
        w.CmdExit.click();
    }
    {
        // Lyrics first, then audio: no second lyrics file is looked for.
        FrmLrcShow &w = open();
        // first.lrc stays loaded: opening tune.mp3 afterwards does not swap in tune.lrc.
        openLyrics(w, song("first.lrc", "[00:09.00]nine\r\n"));
        app.expectOpen(song("tune.mp3", "ID3"));
        w.CmdOpenMedia.click();
        EXPECT_EQ(lines(w), (Lines{"", "", "nine"}));
    }
}

// Each Seen is sampled by a scheduled callback while start waits: the countdown text in Label2 and
// its colour. The rows expect red for the last three seconds (3 s red, 4 s black), and an empty
// label once the countdown ends.
TEST_F(FrmLrcShowTest, CountdownBeforeTheLinesThenTopmost) {
    struct Seen {
        int at;
        std::string text;
        Color color;
    };
    const struct {
        const char *delay;
        std::vector<Seen> seen;
    } cases[] = {
        {"10",
         {{150, "Lyrics will show after 10 sec(s)", Black},
          {6950, "Lyrics will show after 4 sec(s)", Black},
          {7150, "Lyrics will show after 3 sec(s)", Red},
          {9950, "Lyrics will show after 1 sec(s)", Red},
          {10150, "", Black},
          {10950, "", Black}}},
        {"2", {{150, "Lyrics will show after 2 sec(s)", Red}, {2150, "", Black}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delay);
        FrmLrcShow &w = open();
        openLyrics(w, song("song.lrc", Song));
        std::vector<Seen> seen;
        for (const Seen &s : c.seen)
            app.schedule(s.at, [&w, &seen, at = s.at] {
                seen.push_back({at, w.Label2.text(), w.Label2.foreColor()});
                // During the countdown the window is topmost, and of the checked buttons only the
                // 1 s forward one is enabled.
                EXPECT_TRUE(w.topmost());
                EXPECT_FALSE(w.CmdStart.enabled());
                EXPECT_FALSE(w.CmdStop.enabled());
                EXPECT_FALSE(w.CmdForward.enabled());
                EXPECT_FALSE(w.CmdBackward.enabled());
                EXPECT_TRUE(w.CmdForward1s.enabled());
            });
        const long long clicked = app.now();
        start(w, c.delay);
        // The lines begin a second after the countdown has ended.
        EXPECT_EQ(app.now() - clicked, (std::stoi(c.delay) + 1) * 1000);
        ASSERT_EQ(seen.size(), c.seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.seen[i].text) << seen[i].at;
            EXPECT_EQ(seen[i].color, c.seen[i].color) << seen[i].at;
        }
        EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
        app.advance(50);
        EXPECT_EQ(lines(w), (Lines{"", "one", "two"}));
        EXPECT_TRUE(w.topmost());
        EXPECT_TRUE(w.CmdStop.enabled());
        // Pausing enables Start but leaves the window topmost.
        w.CmdPause.click();
        EXPECT_TRUE(w.CmdStart.enabled());
        EXPECT_TRUE(w.topmost());
        w.CmdExit.click();
    }
}

TEST_F(FrmLrcShowTest, ClosingDuringTheDelayEndsTheWaitWithoutPlaying) {
    for (bool audio : {false, true}) {
        SCOPED_TRACE(audio ? "player clock" : "free clock");
        FrmLrcShow &w = open();
        if (audio)
            song("song.mp3");
        openLyrics(w, song("song.lrc", Song), audio ? std::optional(Answer::Yes) : std::nullopt);
        // Exit clicked from inside the wait at 3 s must end the wait, so start returns within 3.1
        // s of the click.
        app.schedule(3000, [&] {
            if (audio) {
                // The player has only had open and stop, so nothing was played during the wait.
                EXPECT_EQ(app.media(w.MediaPlayer1).calls().size(), 2u);
            }
            w.CmdExit.click();
        });
        const long long clicked = app.now();
        start(w, "100");
        EXPECT_LE(app.now() - clicked, 3100);
        EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
        EXPECT_TRUE(mainWindowShown());
        // Running the clock past the whole delay checks that nothing from the ended wait fires on
        // the closed window.
        app.advance(200000);
    }
}

TEST_F(FrmLrcShowTest, DelaysThatStartAtOnce) {
    // Empty, non-number, zero and negative delays skip the countdown: start takes no simulated
    // time, the window is not topmost and Timer3 stays off.
    for (const char *delay : {"", "abc", "0", "-5"}) {
        SCOPED_TRACE(delay);
        FrmLrcShow &w = open();
        openLyrics(w, song("song.lrc", Song));
        const long long clicked = app.now();
        start(w, delay);
        EXPECT_EQ(app.now(), clicked);
        EXPECT_FALSE(w.topmost());
        EXPECT_FALSE(w.Timer3.enabled());
        app.advance(50);
        EXPECT_EQ(lines(w), (Lines{"", "one", "two"}));
        w.CmdExit.click();
    }
}

TEST_F(FrmLrcShowTest, SeeksOnTheFreeClock) {
    const std::string lrc = "[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n[00:09.00]d\r\n";
    FrmLrcShow &w = open();
    openLyrics(w, song("seek.lrc", lrc));
    start(w);
    app.advance(2000);
    EXPECT_EQ(lines(w), (Lines{"a", "b", "c"}));

    // Back within the first seconds does nothing.
    w.CmdBackward.click();
    app.advance(250);
    EXPECT_EQ(w.LblNow.text(), "00:02.25");

    // Forward: the clock at once, the lines one per tick.
    w.CmdForward.click();
    EXPECT_EQ(lines(w), (Lines{"a", "b", "c"}));
    app.advance(250);
    EXPECT_EQ(w.LblNow.text(), "00:07.50");
    EXPECT_EQ(lines(w), (Lines{"b", "c", "d"}));
    w.CmdForward1s.click();
    app.advance(250);
    EXPECT_EQ(w.LblNow.text(), "00:08.75");

    // Back resyncs at once: the first line not yet due goes next.
    const struct {
        // Member pointers let one table click a different button of w on each row.
        Button FrmLrcShow::*button;
        Lines shown;
    } backs[] = {
        {&FrmLrcShow::CmdBackward, {"b", "c", "d"}},   // 3.75 s
        {&FrmLrcShow::CmdBackward, {"b", "c", "d"}},   // not below 0
        {&FrmLrcShow::CmdBackward1s, {"a", "b", "c"}}, // 2.75 s
        {&FrmLrcShow::CmdBackward1s, {"", "a", "b"}},  // 1.75 s
    };
    for (const auto &back : backs) {
        (w.*back.button).click();
        EXPECT_EQ(lines(w), back.shown);
    }
    app.advance(250);
    EXPECT_EQ(w.LblNow.text(), "00:02.00");
    EXPECT_EQ(lines(w), (Lines{"a", "b", "c"}));
}

TEST_F(FrmLrcShowTest, SeeksOnThePlayerClockAskThePlayerAndResync) {
    FrmLrcShow &w = open();
    song("song.mp3");
    openLyrics(w, song("song.lrc", Song), Answer::Yes);
    FakeMedia &media = app.media(w.MediaPlayer1);
    start(w);
    app.advance(3000);
    EXPECT_EQ(lines(w), (Lines{"three", "four", "five"}));

    const struct {
        Button FrmLrcShow::*button;
        const char *asked;
        Lines shown;
    } cases[] = {
        {&FrmLrcShow::CmdBackward, "seek -2", {"", "", "one"}},
        {&FrmLrcShow::CmdForward, "seek 5", {"four", "five", ""}},
        {&FrmLrcShow::CmdBackward1s, "seek 4", {"three", "four", "five"}},
        {&FrmLrcShow::CmdForward1s, "seek 5", {"four", "five", ""}},
    };
    // From 3 s, then each from where the player stands: 0 (no position below 0), 5, 4, 5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        (w.*c.button).click();
        EXPECT_EQ(media.calls().back(), c.asked);
        EXPECT_EQ(lines(w), c.shown);
        // Timer1 stays on after each player seek.
        EXPECT_TRUE(w.Timer1.enabled());
    }
}

TEST_F(FrmLrcShowTest, Jumps) {
    const std::string lrc = "[00:01.00]a\r\n[00:02.00]b\r\n[00:12.50]c\r\n[00:20.00]d\r\n";
    for (bool audio : {false, true}) {
        SCOPED_TRACE(audio ? "player clock" : "free clock");
        FrmLrcShow &w = open();
        // The wav is removed for the free-clock pass so no partner is found; the shared songs
        // folder would still hold it from another run.
        if (audio)
            song("jump.wav");
        else
            fs::remove(songs / "jump.wav");
        openLyrics(w, song("jump.lrc", lrc), audio ? std::optional(Answer::Yes) : std::nullopt);
        start(w);
        app.advance(1500);
        // Zero, negative, empty and non-number jumps change neither the lines nor the clock.
        for (const char *nothing : {"0", "-3", "", "soon"}) {
            jump(w, nothing);
            EXPECT_EQ(lines(w), (Lines{"", "a", "b"})) << nothing;
            EXPECT_EQ(w.LblNow.text(), "00:01.50");
        }
        // Exactly a line's time: the line comes next, and the jump's own tick moves it in.
        jump(w, "12.5");
        EXPECT_EQ(w.LblNow.text(), "00:12.50");
        EXPECT_EQ(lines(w), (Lines{"b", "c", "d"}));
        // A jump back resyncs at once: at 5 s, 'c' (due at 12.5) is the next line.
        jump(w, "5");
        EXPECT_EQ(lines(w), (Lines{"a", "b", "c"}));
        app.advance(250);
        EXPECT_EQ(w.LblNow.text(), "00:05.25");
        if (!audio) {
            // Beyond any clock: the clock stands at its latest time, the last line shows.
            jump(w, "1e38");
            EXPECT_EQ(w.LblNow.text(), "150119987579016:32.00");
            EXPECT_EQ(lines(w).current, "d");
        }
        w.CmdExit.click();
    }
}

// On a paused free clock, jumps and seeks move only the stored reading, and no time passes. After
// the jump to 12.5, Forward gives 17.5 and Backward1s gives 16.5; Continue then runs on from
// 16.50, and by 20.0 'd' is current.
TEST_F(FrmLrcShowTest, SeeksAndJumpsOnThePausedFreeClockCarryOverToContinue) {
    const std::string lrc = "[00:01.00]a\r\n[00:02.00]b\r\n[00:12.50]c\r\n[00:20.00]d\r\n";
    FrmLrcShow &w = open();
    openLyrics(w, song("paused.lrc", lrc));
    start(w);
    app.advance(1500);
    w.CmdPause.click();
    app.advance(30000);
    jump(w, "12.5");
    EXPECT_EQ(w.ClockElapsed(), 12.5);
    EXPECT_EQ(w.LblNow.text(), "00:12.50");
    EXPECT_EQ(lines(w), (Lines{"b", "c", "d"}));
    w.CmdForward.click();
    EXPECT_EQ(w.LblNow.text(), "00:17.50");
    w.CmdBackward1s.click();
    EXPECT_EQ(w.LblNow.text(), "00:16.50");
    EXPECT_EQ(lines(w), (Lines{"b", "c", "d"}));
    app.advance(30000);
    EXPECT_EQ(w.LblNow.text(), "00:16.50");

    start(w);
    app.advance(500);
    EXPECT_EQ(w.LblNow.text(), "00:17.00");
    app.advance(3250);
    EXPECT_EQ(lines(w), (Lines{"c", "d", ""}));
}

// Opening audio while the free clock runs resets the window to ready: lines and clock back to the
// start, Start shown, and the player clock used on the next Start.
TEST_F(FrmLrcShowTest, AudioOpenedOnTheRunningFreeClockMakesTheWindowReady) {
    FrmLrcShow &w = open();
    openLyrics(w, song("song.lrc", Song));
    start(w);
    app.advance(1500);
    app.expectOpen(song("later.wav", "RIFF"));
    w.CmdOpenMedia.click();
    EXPECT_TRUE(w.AudioLoaded());
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_FALSE(w.CmdPause.visible());
    EXPECT_EQ(lines(w), (Lines{"", "", "one"}));
    EXPECT_EQ(w.LblNow.text(), "00:00.00");

    start(w);
    EXPECT_EQ(app.media(w.MediaPlayer1).state(), FakeMedia::State::Playing);
    app.advance(1250);
    EXPECT_EQ(w.LblNow.text(), "00:01.25");
    w.CmdPause.click();
    EXPECT_EQ(app.media(w.MediaPlayer1).state(), FakeMedia::State::Paused);
}

TEST_F(FrmLrcShowTest, FailuresCloseTheWindow) {
    {
        FrmLrcShow &w = open();
        app.setMediaUnplayable(song("broken.mp3", "x"));
        openLyrics(w, song("broken.lrc", Song), Answer::Yes);
        // Unplayable audio fails at Start, after the delay prompt, so both the prompt and the
        // message are queued before the click.
        app.expectInput(StartPrompt);
        app.expectMessage("Invalid audio file!", Icon::Exclamation);
        w.CmdStart.click();
        EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
        EXPECT_TRUE(mainWindowShown());
    }
    {
        FrmLrcShow &w = open();
        song("paused.mp3");
        openLyrics(w, song("paused.lrc", Song), Answer::Yes);
        start(w);
        // The fake player fails the pause, which closes the window with the same message.
        app.media(w.MediaPlayer1).fail(FakeMedia::Op::Pause);
        app.expectMessage("Invalid audio file!", Icon::Exclamation);
        w.CmdPause.click();
        EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
        EXPECT_TRUE(mainWindowShown());
    }
    // Both malformed lyrics files fail at open, closing the window and bringing back the main
    // window.
    for (const char *broken : {"[offset:\r\n[00:01.00]a\r\n", "[\r\n"}) {
        FrmLrcShow &w = open();
        app.expectOpen(song("bad.lrc", broken));
        app.expectMessage("Invalid LRC File or Disk I/O Error!", Icon::Exclamation);
        w.CmdOpenLrc.click();
        EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
        EXPECT_TRUE(mainWindowShown());
    }
}

TEST_F(FrmLrcShowTest, FontDialog) {
    FrmLrcShow &w = open();
    // The helper runs the shared font-dialog check; the callback gives it a fresh window by
    // exiting and opening again through the main window.
    expectDisplayFontDialog<FrmLrcShow>(app, w, [&]() -> FrmLrcShow & {
        w.CmdExit.click();
        return open();
    });
}

// The sizes follow the height, also after a font was chosen, whose name and bold stay.
TEST_F(FrmLrcShowTest, SizesThatFollowTheHeight) {
    FrmLrcShow &w = open();
    // Opening sizes: 25 for the lines, 10 for the buttons and 12 for the clock.
    EXPECT_EQ(w.Label2.font().size, 25);
    EXPECT_EQ(w.CmdStart.font().size, 10);
    EXPECT_EQ(w.LblNow.font().size, 12);
    // Fields not named take Font's own defaults.
    app.expectFont(Font{.name = "DejaVu Serif", .size = 30, .bold = true});
    w.CmdFont.click();

    // A size too small to set leaves the one before.
    const struct {
        int height, picture;
        double lines, buttons, clock;
    } heights[] = {{10110, 10110, 50, 20, 25},
                   {2528, 2527, 12, 5, 6},
                   {300, 252, 1, 5, 6},
                   {5055, 5055, 25, 10, 12}};
    for (const auto &h : heights) {
        SCOPED_TRACE(h.height);
        app.resize(w, 9600, h.height);
        EXPECT_EQ(w.Image1.height(), h.picture);
        EXPECT_EQ(w.Label3.font().size, h.lines);
        EXPECT_EQ(w.CmdJump.font().size, h.buttons);
        EXPECT_EQ(w.Lbl1.font().size, h.clock);
        EXPECT_EQ(w.Label3.font().name, "DejaVu Serif");
        EXPECT_TRUE(w.Label3.font().bold);
    }
}

} // namespace
} // namespace sorvanta
