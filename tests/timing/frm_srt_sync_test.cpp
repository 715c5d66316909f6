#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/mode_bits.h"
#include "timing/frm_srt_sync.h"
#include "timing/frm_srt_sync_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace sorvanta {
namespace {

using testing::fixture;
using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

class FrmSrtSyncTest : public HeadlessTest {
protected:
    // Through the main window and the set-up window, with the subtitle's bytes under its name.
    FrmSrtSync &start(const std::string &subtitleBytes, const std::string &subtitleName,
                      const std::string &targetName) {
        fs::create_directories(movies);
        writeBytes(movie, "video");
        app.setMediaDuration(movie, 120);
        subtitle = (movies / subtitleName).string();
        writeBytes(subtitle, subtitleBytes);
        target = (movies / targetName).string();
        fs::create_directories(fs::path(target).parent_path());
        writeBytes(app.path("help.chm"), "");
        app.show<FrmMain>().CmdSrtSync.click();
        FrmSrtSync_load &setUp = *app.find<FrmSrtSync_load>();
        setUp.TxtFile.setText(movie);
        setUp.TxtFileSrt.setText(subtitle);
        setUp.TxtSave.setText(target);
        setUp.CmdNext.click();
        FrmSrtSync *w = app.find<FrmSrtSync>();
        EXPECT_TRUE(w && w->visible());
        return *w;
    }
    FrmSrtSync &startSrt() { return start(fixture("subtitle.srt"), "song.srt", "timed.srt"); }

    FakeMedia &media(FrmSrtSync &w) { return app.media(w.MediaPlayer1); }

    // Holds the key over one tick of the hotkeys with the player paused at `at`.
    void press(FrmSrtSync &w, int key, double at) {
        media(w).userPause();
        media(w).userSeek(at);
        app.setKeyDown(key);
        app.advance(50);
        app.setKeyDown(key, false);
    }

    void expectSaved(const std::string &path) {
        app.expectMessage("SRT File Saved!\r" + path, Icon::Information).buttons(Buttons::Ok);
    }
    void expectOverlapQuestion(Answer answer) {
        app.expectMessage("Some subtitles share some same periods. What would you like to do? \r"
                          "Click [Yes]:Keep the former subtitle, the latter one delay 0.01s\r"
                          "Click [No]:Keep the latter subtitle, the former one ends prior to "
                          "that\r"
                          "Click [Cancel]:Keep them as they are, do not change",
                          Icon::Information)
            .buttons(Buttons::YesNoCancel)
            .answer(answer);
    }

    fs::path movies = app.folder() / "movies";
    std::string movie = (movies / "movie.avi").string();
    std::string subtitle;
    std::string target;
};

TEST_F(FrmSrtSyncTest, LoadShowsTheFirstEntryAndPlaysItsStretch) {
    FrmSrtSync &w = startSrt();
    EXPECT_EQ(w.caption(), "SRT Timing - Step 2 - Sorvanta");
    EXPECT_EQ(w.borderStyle(), BorderStyle::Sizable);
    EXPECT_EQ(w.LblNumber.text(), "No. 1  /  4 ");
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.000");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:02.500");
    EXPECT_FALSE(w.TxtStart.enabled());
    EXPECT_EQ(w.ChkAuto.value(), 1);
    EXPECT_EQ(w.ChkAuto.text(), "Player Auto Repeat Enabled");
    EXPECT_TRUE(w.CmdStart.enabled() && w.CmdEnd.enabled());
    EXPECT_EQ(w.CmdStart.text(), "Record Time F9");
    EXPECT_EQ(w.CmdEnd.text(), "Record TimeF10");
    EXPECT_EQ(w.CmdBack14.text(), "-0.5s");
    EXPECT_EQ(w.CmdForward21.text(), "+0.01s");
    EXPECT_EQ(w.CmdUp.text(), "Pervious line");
    EXPECT_FALSE(w.CmdUp.enabled());
    EXPECT_TRUE(w.CmdDown.enabled());
    EXPECT_FALSE(w.TxtSavefile.visible());
    const std::vector<std::string> calls = {"rate 1", "open " + movie, "stop",
                                            "play",   "seek 1",        "seek 1"};
    EXPECT_EQ(media(w).calls(), calls);
    EXPECT_EQ(media(w).state(), FakeMedia::State::Playing);

    // Auto repeat: the clock follows playback, and past the entry's end it starts over.
    app.advance(1000);
    EXPECT_EQ(w.LblTime.text(), "00:00:02.000");
    app.advance(600);
    EXPECT_LT(media(w).position(), 1.2);
    EXPECT_GE(media(w).position(), 1.0);
}

// The entry's text is shown to be read and copied, not edited: typing changes nothing, so nothing
// typed is lost at the next move or missing from the saved file.
TEST_F(FrmSrtSyncTest, TheTextShowsAndIsSelectedButTakesNoTyping) {
    FrmSrtSync &w = startSrt();
    EXPECT_TRUE(w.TxtLyric.locked());
    w.TxtLyric.setSelStart(7);
    w.TxtLyric.type("Brave new ");
    w.TxtLyric.type("\b\r");
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
    w.TxtLyric.setSelLength(5);
    EXPECT_EQ(w.TxtLyric.selText(), "World");
    w.CmdDown.click();
    w.CmdUp.click();
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
}

TEST_F(FrmSrtSyncTest, AutoRepeatDecidesWhetherTheRecordButtonsWork) {
    FrmSrtSync &w = startSrt();
    w.ChkAuto.click();
    EXPECT_EQ(w.ChkAuto.text(), "Player Auto Repeat Disabled");
    EXPECT_TRUE(w.CmdStart.enabled() && w.CmdEnd.enabled());
    const double before = media(w).position();
    app.advance(3000); // no repeat now
    EXPECT_GT(media(w).position(), before + 2.9);
    w.ChkAuto.click();
    EXPECT_EQ(w.ChkAuto.text(), "Player Auto Repeat Enabled");
    EXPECT_FALSE(w.CmdStart.enabled() || w.CmdEnd.enabled());
    press(w, keys::F9, 30); // F9 acts only on an enabled button
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.000");
}

TEST_F(FrmSrtSyncTest, ASessionReTimesTheEntriesAndSavesThem) {
    FrmSrtSync &w = startSrt();
    w.ChkAuto.click(); // off: F9 and F10 work, each entry plays from two seconds before it

    // F9 held re-records at every tick until it is let go; the last one counts.
    media(w).userPause();
    media(w).userSeek(13.5);
    app.setKeyDown(keys::F9);
    app.advance(50);
    EXPECT_EQ(w.TxtStart.text(), "00:00:13.500");
    media(w).userSeek(12.9997);
    app.advance(50);
    EXPECT_EQ(w.TxtStart.text(), "00:00:12.999");
    app.setKeyDown(keys::F9, false);
    media(w).userSeek(20);
    app.advance(50);
    EXPECT_EQ(w.TxtStart.text(), "00:00:12.999");
    EXPECT_TRUE(w.CmdEnd.hasFocus());
    press(w, keys::F10, 15.25);
    EXPECT_EQ(w.TxtEnd.text(), "00:00:15.250");
    EXPECT_TRUE(w.CmdDown.hasFocus());

    w.CmdDown.click();
    EXPECT_EQ(w.LblNumber.text(), "No. 2  /  4 ");
    EXPECT_EQ(w.TxtLyric.text(), "Second");
    EXPECT_TRUE(w.CmdUp.enabled());
    EXPECT_TRUE(w.CmdStart.hasFocus());
    EXPECT_DOUBLE_EQ(media(w).position(), 1.25); // 3.25 less two seconds
    w.CmdForward14.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:03.750");
    w.CmdBack11.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:03.740");
    w.CmdForward23.click();
    EXPECT_EQ(w.TxtEnd.text(), "00:00:05.099");  // 5.1 in single precision, cut; stored as 5.100
    EXPECT_DOUBLE_EQ(media(w).position(), 1.25); // no seek with auto repeat off

    // An entry that ends before it starts plays a second, and shows its stored end.
    w.CmdDown.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:07.000");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:06.000");
    w.CmdBack14.click();
    w.CmdBack24.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:06.500");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:07.500"); // from the working end of 8 s
    w.CmdCancel.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:07.000");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:06.000");
    EXPECT_DOUBLE_EQ(media(w).position(), 7.0);
    EXPECT_EQ(w.LblTime.text(), "00:00:07.000");

    // At the last entry F10 leaves the focus where it is.
    app.expectInput("Please input the number of subtitle to jump to (1-4)", "Jump to")
        .defaultText("")
        .answer("4");
    w.CmdJump.click();
    EXPECT_FALSE(w.CmdDown.enabled());
    press(w, keys::F10, 73);
    EXPECT_TRUE(w.CmdStart.hasFocus());
    EXPECT_EQ(w.TxtEnd.text(), "00:01:13.000");
    // Minus buttons stop at zero.
    press(w, keys::F9, 0.2);
    w.CmdBack14.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:00.000");
    w.CmdCancel.click();

    // The first pair now overlaps (entry 1 ends at 15.25, entry 2 starts at 3.74): No would end
    // entry 1 before its start of 13, so the pair out of order stays as it is.
    expectOverlapQuestion(Answer::No);
    expectSaved(target);
    w.CmdFinish.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_EQ(readBytes(target), fixture("expected/timed.srt"));
}

TEST_F(FrmSrtSyncTest, JumpAsksAgainUntilTheAnswerNamesAnEntry) {
    std::string nine;
    for (int i = 1; i <= 9; ++i)
        nine += std::to_string(i) + "\r\n00:00:0" + std::to_string(i) + ",000 --> 00:00:0" +
                std::to_string(i) + ",500\r\nLine " + std::to_string(i) + "\r\n\r\n";
    struct Case {
        const char *what;
        std::vector<std::string> answers; // "" is Cancel
        int shown;                        // the entry shown afterwards
    };
    const Case cases[] = {
        {"empty, or Cancel", {""}, 1},
        {"the current entry's number", {"1"}, 1},
        {"0, then Cancel", {"0", ""}, 1},
        {"0.5, beyond the count, letters, then 7.9", {"0.5", "10", "abc", "7.9"}, 7},
        {"the current number after a bad one", {"12", "7"}, 7},
        {"a number with blanks and text after it", {" 3 rd"}, 3},
    };
    FrmSrtSync &w = start(nine, "nine.srt", "nine-timed.srt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string &answer : c.answers) {
            Expectation &e =
                app.expectInput("Please input the number of subtitle to jump to (1-9)", "Jump to");
            if (answer.empty())
                e.cancel();
            else
                e.answer(answer);
        }
        w.CmdJump.click();
        app.verify();
        EXPECT_EQ(w.LblNumber.text(), "No. " + std::to_string(c.shown) + "  /  9 ");
        EXPECT_EQ(w.TxtLyric.text(), "Line " + std::to_string(c.shown));
    }
}

TEST_F(FrmSrtSyncTest, AdjustButtonsSeekInAutoRepeatMode) {
    FrmSrtSync &w = startSrt(); // entry 1 lasts 1.5 s
    media(w).userPause();
    media(w).userSeek(50);
    w.CmdForward21.click();
    EXPECT_EQ(w.TxtEnd.text(), "00:00:02.510");
    EXPECT_DOUBLE_EQ(media(w).position(), 50); // 1.51 s long: no seek
    w.CmdForward24.click();
    EXPECT_EQ(w.TxtEnd.text(), "00:00:03.009");   // single precision, cut
    EXPECT_NEAR(media(w).position(), 1.01, 1e-6); // the last two seconds
    w.CmdForward12.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.049");
    EXPECT_NEAR(media(w).position(), 1.05, 1e-6);

    w.CmdSpeed2.click();
    EXPECT_EQ(media(w).rate(), 2);
    w.CmdSpeed05.click();
    EXPECT_EQ(media(w).rate(), 0.5);

    // A player call that fails changes nothing but the player.
    media(w).fail(FakeMedia::Op::Seek);
    w.CmdBack12.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:00.999");
    media(w).fail(FakeMedia::Op::Rate);
    w.CmdSpeed4.click();
    EXPECT_TRUE(w.visible());
}

// The window plays the video all the time and has no play control: once the video has played to
// its end, where the player stands stopped at 0, every seek the window makes plays on from where it
// goes, and auto repeat brings the stretch back, also that of an entry that ends past the video.
TEST_F(FrmSrtSyncTest, AfterTheVideosEndEverySeekPlaysOnFromWhereItGoes) {
    FrmSrtSync &w = startSrt();
    media(w).setDuration(71); // entry 4 runs from 1:10 to 1:12
    w.ChkAuto.click();        // off
    w.CmdDown.click();
    struct Case {
        const char *what;
        std::function<void()> act;
        double from; // where playback goes on from
    };
    const Case cases[] = {
        {"Next line", [&] { w.CmdDown.click(); }, 5.0},
        {"Pervious line", [&] { w.CmdUp.click(); }, 1.25},
        {"Jump to...",
         [&] {
             app.expectInput("Please input the number of subtitle to jump to (1-4)", "Jump to")
                 .answer("4");
             w.CmdJump.click();
         },
         68.0},
        {"Restore this line", [&] { w.CmdCancel.click(); }, 70.0},
        {"auto repeat turned on again",
         [&] {
             w.ChkAuto.click();
             app.advance(50);
         },
         70.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        media(w).userSeek(70.8);
        app.advance(300);
        ASSERT_TRUE(w.MediaPlayer1.playedToEnd());
        EXPECT_EQ(w.LblTime.text(), "00:00:00.000");
        c.act();
        EXPECT_EQ(media(w).state(), FakeMedia::State::Playing);
        EXPECT_NEAR(media(w).position(), c.from, 0.051);
        app.advance(400);
        EXPECT_NEAR(media(w).position(), c.from + 0.4, 0.051);
    }
    // In auto repeat mode the stretch of the last entry plays to the video's end and comes back.
    for (int round = 0; round < 3; ++round) {
        app.advance(1000);
        EXPECT_EQ(media(w).state(), FakeMedia::State::Playing);
        EXPECT_GE(media(w).position(), 70.0);
        EXPECT_LT(media(w).position(), 71.0);
    }
}

TEST_F(FrmSrtSyncTest, AVideoThatDoesNotPlayLeavesTheClockAtZero) {
    app.setMediaUnplayable((movies / "movie.avi").string());
    fs::create_directories(movies);
    writeBytes(movie, "not a video");
    writeBytes(app.path("help.chm"), "");
    subtitle = (movies / "song.srt").string();
    writeBytes(subtitle, fixture("subtitle.srt"));
    target = (movies / "timed.srt").string();
    app.show<FrmMain>().CmdSrtSync.click();
    FrmSrtSync_load &setUp = *app.find<FrmSrtSync_load>();
    setUp.TxtFile.setText(movie);
    setUp.TxtFileSrt.setText(subtitle);
    setUp.TxtSave.setText(target);
    setUp.CmdNext.click();
    FrmSrtSync &w = *app.find<FrmSrtSync>();
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
    app.advance(500);
    EXPECT_EQ(w.LblTime.text(), "00:00:00.000");
    w.CmdStart.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:00.000");
}

TEST_F(FrmSrtSyncTest, LeavingAsksAndNoKeepsEverything) {
    FrmSrtSync &w = startSrt();
    w.CmdForward14.click();
    app.expectMessage("Are you sure to fail to do SRT timing?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.500");
    EXPECT_EQ(media(w).state(), FakeMedia::State::Playing);
    EXPECT_FALSE(app.find<FrmMain>()->visible());

    app.expectMessage("Are you sure to fail to do SRT timing?", Icon::Exclamation)
        .answer(Answer::Yes);
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_EQ(readBytes(target), "");
}

TEST_F(FrmSrtSyncTest, AnSsaSavedUnderACapitalExtensionGetsTheSsaLayout) {
    FrmSrtSync &w = start(fixture("subtitle.ssa"), "song.ssa", "timed.SSA");
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
    EXPECT_EQ(w.LblNumber.text(), "No. 1  /  2 ");
    expectOverlapQuestion(Answer::Yes);
    expectSaved(target);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(target), fixture("expected/timed.ssa"));
}

// Past 16,384 s (4 h 33 min) the singles of two times a millisecond apart are equal: the save
// judges entries and pairs in whole milliseconds, the entry on screen as the never-shown ones.
TEST_F(FrmSrtSyncTest, ASavePastFourHoursJudgesEveryMillisecond) {
    const auto srt = [](const std::vector<std::string> &times) {
        std::string bytes;
        for (std::size_t i = 0; i < times.size(); ++i)
            bytes += std::to_string(i + 1) + "\r\n" + times[i] + "\r\n" +
                     std::string(1, static_cast<char>('A' + i)) + "\r\n\r\n";
        return bytes;
    };
    const std::string subtitleBytes = srt({
        "04:43:10,004 --> 04:43:10,003", // on screen when All Done! is pressed
        "04:43:20,000 --> 04:43:20,010",
        "04:43:20,004 --> 04:43:20,003", // overlaps the one before
        "05:00:00,002 --> 05:00:00,001", "05:00:09,000 --> 05:00:10,004",
        "05:00:10,003 --> 05:00:12,000", // starts a millisecond before the one before ends
    });
    struct Case {
        const char *what;
        Answer answer;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"yes",
         Answer::Yes,
         {"04:43:10,004 --> 04:43:11,004", "04:43:20,000 --> 04:43:20,010",
          "04:43:20,020 --> 04:43:21,004", "05:00:00,002 --> 05:00:01,002",
          "05:00:09,000 --> 05:00:10,004", "05:00:10,014 --> 05:00:12,000"}},
        // The former would end before its start: that pair stays as it was.
        {"no",
         Answer::No,
         {"04:43:10,004 --> 04:43:11,004", "04:43:20,000 --> 04:43:20,010",
          "04:43:20,004 --> 04:43:21,004", "05:00:00,002 --> 05:00:01,002",
          "05:00:09,000 --> 05:00:09,993", "05:00:10,003 --> 05:00:12,000"}},
        {"cancel",
         Answer::Cancel,
         {"04:43:10,004 --> 04:43:11,004", "04:43:20,000 --> 04:43:20,010",
          "04:43:20,004 --> 04:43:21,004", "05:00:00,002 --> 05:00:01,002",
          "05:00:09,000 --> 05:00:10,004", "05:00:10,003 --> 05:00:12,000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrmSrtSync &w = start(subtitleBytes, "long.srt", std::string(c.what) + ".srt");
        EXPECT_EQ(w.TxtEnd.text(), "04:43:10.003");
        expectOverlapQuestion(c.answer);
        expectSaved(target);
        w.CmdFinish.click();
        EXPECT_EQ(readBytes(target), srt(c.saved));
        app.verify();
    }
}

// The save pauses the video while it asks and writes; one that fails lets it play on, since
// nothing else in the window starts it again.
TEST_F(FrmSrtSyncTest, AFailedSaveLetsTheVideoPlayOn) {
    FrmSrtSync &w = start(fixture("subtitle.srt"), "song.srt", "out/timed.srt");
    fs::remove_all(movies / "out"); // the target's folder went away after Next
    app.advance(300);
    app.expectMessage("Error Writing SRT File!", Icon::Exclamation, "Error!");
    w.CmdFinish.click();
    ASSERT_TRUE(app.isLoaded<FrmSrtSync>());
    EXPECT_EQ(media(w).state(), FakeMedia::State::Playing);
    app.advance(1000); // from the start of entry 1, where the save left it
    EXPECT_EQ(w.LblTime.text(), "00:00:02.000");
    app.advance(600); // past its end, auto repeat starts it over
    EXPECT_LT(media(w).position(), 1.2);

    // The record buttons take a moving position.
    w.ChkAuto.click();
    w.CmdDown.click(); // entry 2 plays from two seconds before its start of 3.25
    app.advance(500);
    w.CmdStart.click();
    EXPECT_EQ(w.TxtStart.text(), "00:00:01.750");
}

TEST_F(FrmSrtSyncTest, AFailedSaveKeepsTheWorkForAnotherTarget) {
    FrmSrtSync &w = start(fixture("subtitle.srt"), "song.srt", "out/timed.srt");
    fs::remove_all(movies / "out"); // the target's folder went away meanwhile
    w.ChkAuto.click();
    press(w, keys::F10, 4); // entry 1 now ends after entry 2 starts
    expectOverlapQuestion(Answer::Yes);
    app.expectMessage("Error Writing SRT File!", Icon::Exclamation, "Error!").buttons(Buttons::Ok);
    w.CmdFinish.click();
    ASSERT_TRUE(app.isLoaded<FrmSrtSync>());
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(app.find<FrmMain>()->visible());
    EXPECT_EQ(w.TxtLyric.text(), "Hello\r\nWorld");
    EXPECT_EQ(w.TxtEnd.text(), "00:00:04.000");

    // The next save asks where to; Cancel, or the subtitle itself, keeps the window as it is.
    const std::string filter = "SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa"
                               "|Ulead VideoStudio Subtitle Files (*.utf)|*.utf";
    app.expectSave("").title("Save as").filter(filter).cancel();
    w.CmdFinish.click();
    app.expectSave(subtitle);
    app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(subtitle), fixture("subtitle.srt"));
    ASSERT_TRUE(app.isLoaded<FrmSrtSync>());

    // The overlap was resolved by the first save: no question now, entry 2 starts at 4.010.
    const std::string other = (movies / "other.srt").string();
    app.expectSave(other).defaultText(target);
    expectSaved(other);
    w.CmdFinish.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_EQ(readBytes(other), fixture("expected/resaved.srt"));
}

// Another target after a failed save passes the checks of the set-up window's Next: the video
// is not replaced, and what a save cannot write is refused before the save.
TEST_F(FrmSrtSyncTest, AnotherTargetIsCheckedAsNextChecksIt) {
    FrmSrtSync &w = start(fixture("subtitle.srt"), "song.srt", "out/timed.srt");
    fs::remove_all(movies / "out"); // the target's folder went away after Next
    app.expectMessage("Error Writing SRT File!", Icon::Exclamation, "Error!");
    w.CmdFinish.click();

    fs::create_directories(movies / "sub");
    const std::string fifo = (movies / "fifo.srt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(movies / "locked");
    const std::string locked = (movies / "locked" / "timed.srt").string();
    writeBytes(locked, "keep me");
    fs::permissions(movies / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const char *same = "Target file cannot be the same as source file!";
    const char *unwritable =
        "The folder of the target is unwritable, please select another location";
    const struct {
        const char *what;
        std::string target;
        const char *message;
    } cases[] = {
        {"the subtitle", subtitle, same},
        {"the video", movie, same},
        {"the video by a relative path", (movies / "sub" / ".." / "movie.avi").string(), same},
        {"a FIFO", fifo, unwritable},
        {"a device", "/dev/null", unwritable},
        {"a folder", (movies / "sub").string(), unwritable},
        {"a writable file in a read-only folder", locked, unwritable},
    };
    testing::ModeBitsBind modeBits;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        app.expectSave(c.target);
        app.expectMessage(c.message, Icon::Exclamation);
        w.CmdFinish.click();
        ASSERT_TRUE(app.isLoaded<FrmSrtSync>());
        EXPECT_TRUE(w.visible());
        EXPECT_FALSE(app.find<FrmMain>()->visible());
        app.verify();
    }
    EXPECT_EQ(readBytes(movie), "video");
    EXPECT_EQ(readBytes(subtitle), fixture("subtitle.srt"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(readBytes(locked), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(movies / "locked"), fs::directory_iterator()),
              1);
    fs::permissions(movies / "locked", fs::perms::owner_all);

    // A name as long as the folder takes passes too: the save's hidden name beside it would be
    // longer, and is shortened alike by the check and by the save.
    const std::string other = (movies / (std::string(246, 'o') + ".srt")).string();
    app.expectSave(other);
    expectSaved(other);
    w.CmdFinish.click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
    EXPECT_EQ(readBytes(other), fixture("expected/untouched.srt"));
}

// The overlap pass of a save that then fails changes the entry on screen: its boxes show the
// change, and neither a move nor the next save writes the times from before the pass back.
TEST_F(FrmSrtSyncTest, AFailedSaveShowsTheOverlapChangeOfTheEntryOnScreen) {
    const std::string pair = "1\r\n00:00:01,000 --> 00:00:05,500\r\nA\r\n\r\n"
                             "2\r\n00:00:05,000 --> 00:00:08,000\r\nB\r\n\r\n";
    struct Case {
        const char *what;
        int onScreen;
        Answer answer;
        Button FrmSrtSync::*away; // a move to the other entry
        Button FrmSrtSync::*back;
        const char *start, *end; // the boxes after the pass
        const char *saved;
    };
    const Case cases[] = {
        {"Yes moves the start of entry 2", 2, Answer::Yes, &FrmSrtSync::CmdUp, &FrmSrtSync::CmdDown,
         "00:00:05.510", "00:00:08.000",
         "1\r\n00:00:01,000 --> 00:00:05,500\r\nA\r\n\r\n"
         "2\r\n00:00:05,510 --> 00:00:08,000\r\nB\r\n\r\n"},
        {"No moves the end of entry 1", 1, Answer::No, &FrmSrtSync::CmdDown, &FrmSrtSync::CmdUp,
         "00:00:01.000", "00:00:04.990",
         "1\r\n00:00:01,000 --> 00:00:04,990\r\nA\r\n\r\n"
         "2\r\n00:00:05,000 --> 00:00:08,000\r\nB\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrmSrtSync &w = start(pair, "pair.srt", "out/pair-timed.srt");
        fs::remove_all(movies / "out"); // the target's folder went away after Next
        if (c.onScreen == 2)
            w.CmdDown.click();
        expectOverlapQuestion(c.answer);
        app.expectMessage("Error Writing SRT File!", Icon::Exclamation, "Error!");
        w.CmdFinish.click();
        ASSERT_TRUE(app.isLoaded<FrmSrtSync>());
        EXPECT_EQ(w.TxtStart.text(), c.start);
        EXPECT_EQ(w.TxtEnd.text(), c.end);
        (w.*c.away).click();
        (w.*c.back).click();
        EXPECT_EQ(w.TxtStart.text(), c.start);
        EXPECT_EQ(w.TxtEnd.text(), c.end);
        w.CmdCancel.click(); // Restore goes back to the times after the pass
        EXPECT_EQ(w.TxtEnd.text(), c.end);

        // Nothing overlaps now: no question, and the change is saved.
        const std::string other = (movies / "other.srt").string();
        app.expectSave(other);
        expectSaved(other);
        w.CmdFinish.click();
        EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
        EXPECT_EQ(readBytes(other), c.saved);
        app.verify();
    }
}

} // namespace
} // namespace sorvanta
