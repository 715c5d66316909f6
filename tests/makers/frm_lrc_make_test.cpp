#include "makers/frm_lrc_make_1.h"
#include "makers/frm_lrc_make_2.h"
#include "makers/frm_lrc_make_2_lyric.h"
#include "makers/frm_lrc_make_3.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LrcMakeTest : public HeadlessTest {
protected:
    // From the main window through step 1, the audio chosen in its dialog.
    FrmLrcMake_2 &startDictation() {
        writeBytes(app.path("help.chm"), "");
        writeBytes(audio, "audio");
        app.setMediaDuration(audio, 180);
        app.show<FrmMain>().CmdLrcMode2.click();
        FrmLrcMake_1 *step1 = app.find<FrmLrcMake_1>();
        EXPECT_TRUE(step1 && step1->visible());
        app.expectOpen(audio).title("Open").filter("All Audio Files (*.*)|*.*");
        step1->CmdBrowse.click();
        step1->CmdNext.click();
        FrmLrcMake_2 *step2 = app.find<FrmLrcMake_2>();
        EXPECT_TRUE(step2 && step2->visible());
        return *step2;
    }

    FakeMedia &media(FrmLrcMake_2 &w) { return app.media(w.MediaPlayer1); }

    // The user holds the playback at `seconds` with the player's own controls; the clock ticks.
    void holdAt(FrmLrcMake_2 &w, double seconds) {
        media(w).userPause();
        media(w).userSeek(seconds);
        app.advance(50);
    }
    void lineStartAt(FrmLrcMake_2 &w, double seconds) {
        holdAt(w, seconds);
        ASSERT_TRUE(w.CmdStart.click());
    }
    void lineEndAt(FrmLrcMake_2 &w, double seconds) {
        holdAt(w, seconds);
        ASSERT_TRUE(w.CmdEnd.click());
    }
    void finishLine(FrmLrcMake_2 &w, const std::string &text) {
        w.TxtLyric.setText(text);
        ASSERT_TRUE(w.CmdLyricOK.click());
    }

    // All done, answered Yes: step 3 comes up.
    FrmLrcMake_3 &allDone(FrmLrcMake_2 &w) {
        app.expectMessage("Are you sure all the lyrics are timed?", Icon::Question)
            .buttons(Buttons::YesNo)
            .answer(Answer::Yes);
        w.CmdNext.click();
        FrmLrcMake_3 *step3 = app.find<FrmLrcMake_3>();
        EXPECT_TRUE(step3 && step3->visible());
        return *step3;
    }

    std::string workFile() const { return app.path("makelrc.tmp"); }
    bool mainShown() const {
        const FrmMain *main = app.find<FrmMain>();
        return main && main->visible();
    }

    std::string audio = (app.folder() / "song.mp3").string();
    std::string target = (app.folder() / "song.lrc").string();
};

TEST(DictationClock, FieldsAreComputedInSinglePrecisionAndCut) {
    struct Case {
        float position;
        const char *shown;
    };
    // In double precision 12.34 - 12 falls below .34. The single nearest 75.06 lies below it, and
    // the cut keeps that. Below zero no media is open.
    const Case cases[] = {
        {0.0f, "00:00.00"},   {12.34f, "00:12.34"}, {75.06f, "01:15.05"},   {0.999f, "00:00.99"},
        {59.99f, "00:59.99"}, {60.0f, "01:00.00"},  {6005.5f, "100:05.50"}, {-1.0f, "00:00.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dictationClockText(c.position), c.shown) << c.position;
}

TEST_F(LrcMakeTest, ASessionFromStepOneToTheSavedFile) {
    FrmLrcMake_2 &w = startDictation();
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_1>());
    EXPECT_FALSE(mainShown());
    EXPECT_EQ(w.caption(), "LRC Maker Mode 2 - Step 2 - Sorvanta ");
    EXPECT_EQ(media(w).url(), audio);
    EXPECT_EQ(media(w).state(), FakeMedia::State::Stopped);
    EXPECT_TRUE(w.MediaPlayer1.showControls());
    EXPECT_FALSE(w.ListLrc.visible());
    EXPECT_FALSE(w.CmdLyricOK.enabled());
    EXPECT_EQ(w.TxtStart.text(), "00:00.00");

    // The user plays; the clock follows in single precision.
    media(w).userPlay();
    app.advance(1000);
    EXPECT_EQ(w.LblTime.text(), "00:01.00");
    holdAt(w, 12.34);
    EXPECT_EQ(w.LblTime.text(), "00:12.34");

    // More than ten seconds after the beginning: the music entry comes first, at this start.
    lineStartAt(w, 15.25);
    EXPECT_EQ(w.TxtStart.text(), "00:15.25");
    EXPECT_EQ(w.ListLrc.items(), Lines{"( Music )"});
    lineEndAt(w, 18.5);
    EXPECT_EQ(w.TxtEnd.text(), "00:18.50");
    EXPECT_FALSE(w.CmdStart.enabled() || w.CmdEnd.enabled());
    EXPECT_TRUE(w.CmdLyricOK.enabled());
    finishLine(w, "First line");
    // The next line starts at the end of this one, and the playback is back there.
    EXPECT_EQ(w.TxtStart.text(), "00:18.50");
    EXPECT_EQ(w.TxtEnd.text(), "00:00.00");
    EXPECT_EQ(w.TxtLyric.text(), "");
    EXPECT_DOUBLE_EQ(media(w).position(), 18.5);
    EXPECT_TRUE(w.CmdStart.enabled() && w.CmdEnd.enabled());
    EXPECT_FALSE(w.CmdLyricOK.enabled());

    // Line End again without Line Start; Enter finishes the line and stays out of the box.
    lineEndAt(w, 21);
    w.TxtLyric.type("Second line\r");
    EXPECT_EQ(w.TxtLyric.text(), "");

    lineStartAt(w, 22); // one second after the end: no music entry
    lineEndAt(w, 24.37);
    finishLine(w, "Third line");
    const Lines made = {"[00:15.25]( Music )", "[00:15.25]First line", "[00:18.50]Second line",
                        "[00:22.00]Third line"};
    EXPECT_EQ(w.entries(), made);

    FrmLrcMake_3 &step3 = allDone(w);
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2>());
    EXPECT_EQ(step3.caption(), "Step 3 - LRC Maker Mode 2 - Sorvanta");
    EXPECT_EQ(readBytes(workFile()), "[00:15.25]( Music )\r\n[00:15.25]First line\r\n"
                                     "[00:18.50]Second line\r\n[00:22.00]Third line\r\n");

    app.expectSave(target).title("Save").filter("LRC Lyrics Files (*.lrc)|*.lrc");
    step3.CmdBrowse.click();
    EXPECT_EQ(step3.TxtFile.text(), target);
    step3.Txt1.setText("Song");
    step3.Txt2.setText("Singer");
    step3.Txt4.setText("Me");
    writeBytes(target, "an older file, replaced without a question");
    app.expectMessage("All Done!", Icon::Information);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "[ti:Song]\r\n[ar:Singer]\r\n[by:Me]\r\n"
                                 "[00:15.25]( Music )\r\n[00:15.25]First line\r\n"
                                 "[00:18.50]Second line\r\n[00:22.00]Third line\r\n");
    EXPECT_FALSE(fs::exists(workFile()));
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_3>());
    EXPECT_TRUE(mainShown());

    // A second run starts afresh, with none of the first run's lines.
    FrmLrcMake_2 &again = startDictation();
    EXPECT_TRUE(again.entries().empty());
    EXPECT_EQ(again.ListLrc.listCount(), 0);
    EXPECT_EQ(again.TxtStart.text(), "00:00.00");
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    again.unload();
}

TEST_F(LrcMakeTest, AMusicEntryOnlyWhenMoreThanTenSecondsPassedSinceTheLastEnd) {
    struct Case {
        double start;
        Lines made;
    };
    const Case cases[] = {
        {12.5, {"[00:00.00]Intro", "[00:12.50]Verse"}},
        {12.51, {"[00:00.00]Intro", "[00:12.51]( Music )", "[00:12.51]Verse"}},
    };
    for (const Case &c : cases) {
        FrmLrcMake_2 &w = startDictation();
        lineEndAt(w, 2.5);
        finishLine(w, "Intro");
        lineStartAt(w, c.start);
        lineEndAt(w, c.start + 3);
        finishLine(w, "Verse");
        EXPECT_EQ(w.entries(), c.made) << c.start;
        app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
            .buttons(Buttons::YesNo)
            .answer(Answer::Yes);
        w.unload();
    }
}

TEST_F(LrcMakeTest, TheStretchRepeatsWhileTheLineIsTyped) {
    FrmLrcMake_2 &w = startDictation();
    lineStartAt(w, 5);
    lineEndAt(w, 8);
    media(w).userSeek(7.9);
    media(w).userPlay();
    app.advance(150); // past the end: back to the start within a tick
    EXPECT_GE(media(w).position(), 5.0);
    EXPECT_LT(media(w).position(), 5.2);
    app.advance(2000);
    EXPECT_LT(media(w).position(), 8.06);

    // Finished, the line repeats no more.
    finishLine(w, "Typed");
    app.advance(3000);
    EXPECT_GT(media(w).position(), 10.9);

    // An end before its start: every tick puts the playback back at the start.
    lineStartAt(w, 30);
    lineEndAt(w, 20);
    media(w).userPlay();
    for (int tick = 0; tick < 5; ++tick) {
        app.advance(50);
        EXPECT_GE(media(w).position(), 30.0);
        EXPECT_LE(media(w).position(), 30.051);
    }
    finishLine(w, "Backwards");
    EXPECT_EQ(w.entries().back(), "[00:30.00]Backwards");
    EXPECT_EQ(w.TxtStart.text(), "00:20.00");
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.unload();
}

TEST_F(LrcMakeTest, EnterBeforeLineEndMakesTheEntryAndJumpsToTheEndBefore) {
    FrmLrcMake_2 &w = startDictation();
    media(w).userPlay();
    app.advance(7000);
    // The first line: the start and the jump are both at the beginning.
    EXPECT_EQ(w.TxtLyric.keyPress(keys::Enter), 0);
    EXPECT_EQ(w.entries(), Lines{"[00:00.00]"}); // an empty lyric gives only the tag
    EXPECT_LT(media(w).position(), 0.01);

    lineEndAt(w, 3);
    finishLine(w, "One");
    holdAt(w, 9);
    w.TxtLyric.type("Two\r");
    EXPECT_EQ(w.entries(), (Lines{"[00:00.00]", "[00:00.00]One", "[00:03.00]Two"}));
    EXPECT_DOUBLE_EQ(media(w).position(), 3.0);
    EXPECT_EQ(w.ListLrc.items(), (Lines{"", "One", "Two"}));
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.unload();
}

TEST_F(LrcMakeTest, ThePickerOffersTheLinesMadeSoFar) {
    FrmLrcMake_2 &w = startDictation();
    lineStartAt(w, 12);
    lineEndAt(w, 14);
    finishLine(w, "Hello");
    lineEndAt(w, 16);
    finishLine(w, "World");

    w.CmdLyricBrowse.click();
    FrmLrcMake_2_Lyric *picker = app.find<FrmLrcMake_2_Lyric>();
    ASSERT_TRUE(picker && picker->visible());
    EXPECT_EQ(picker->caption(), "Lyrics List - LRC Maker Mode 2 - Step 2");
    EXPECT_FALSE(picker->showInTaskbar());
    EXPECT_EQ(picker->ListLrc.items(), (Lines{"( Music )", "Hello", "World"}));
    // Step 2 goes on while the picker is open; the picker keeps the list it was opened with.
    lineEndAt(w, 18);
    finishLine(w, "Later");
    EXPECT_EQ(picker->ListLrc.listCount(), 3);
    ASSERT_TRUE(picker->ListLrc.select(1));
    picker->CmdOK.click();
    EXPECT_EQ(w.TxtLyric.text(), "Hello");
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2_Lyric>());

    // Cancel changes nothing; OK with no line selected empties the box.
    w.CmdLyricBrowse.click();
    app.find<FrmLrcMake_2_Lyric>()->CmdCancel.click();
    EXPECT_EQ(w.TxtLyric.text(), "Hello");
    w.CmdLyricBrowse.click();
    EXPECT_EQ(app.find<FrmLrcMake_2_Lyric>()->ListLrc.listCount(), 4);
    app.find<FrmLrcMake_2_Lyric>()->CmdOK.click();
    EXPECT_EQ(w.TxtLyric.text(), "");

    // Enter presses OK, its default button.
    w.CmdLyricBrowse.click();
    picker = app.find<FrmLrcMake_2_Lyric>();
    ASSERT_TRUE(picker->ListLrc.select(3));
    EXPECT_TRUE(picker->pressEnter());
    EXPECT_EQ(w.TxtLyric.text(), "Later");
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2_Lyric>());

    // The picker closes with step 2, which stays closed.
    w.CmdLyricBrowse.click();
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.unload();
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2_Lyric>());
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2>());
    EXPECT_TRUE(mainShown());
}

TEST_F(LrcMakeTest, AnAudioFileThatDoesNotOpenShowsTheZeroClock) {
    writeBytes(app.path("help.chm"), "");
    app.show<FrmMain>().CmdLrcMode2.click();
    FrmLrcMake_1 &step1 = *app.find<FrmLrcMake_1>();
    step1.TxtFile.setText((app.folder() / "missing.mp3").string()); // typed, not tested
    step1.CmdNext.click();
    FrmLrcMake_2 &w = *app.find<FrmLrcMake_2>();
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), -1);
    app.advance(200);
    EXPECT_EQ(w.LblTime.text(), "00:00.00");
    w.CmdStart.click();
    w.CmdEnd.click();
    finishLine(w, "Silent");
    EXPECT_EQ(w.entries(), Lines{"[00:00.00]Silent"});
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.unload();
}

TEST_F(LrcMakeTest, TheEntriesEndAtTwoThousand) {
    FrmLrcMake_2 &w = startDictation();
    for (int i = 0; i < FrmLrcMake_2::MaxEntries; ++i)
        w.TxtLyric.keyPress(keys::Enter);
    ASSERT_EQ(w.entries().size(), 2000u);
    const std::string full = "No more lines can be added: an LRC file made here holds at most "
                             "2000 lines.";
    // The line that would pass the limit is refused and stays in the box.
    lineEndAt(w, 4);
    w.TxtLyric.setText("One too many");
    app.expectMessage(full, Icon::Exclamation);
    w.CmdLyricOK.click();
    EXPECT_EQ(w.entries().size(), 2000u);
    EXPECT_EQ(w.TxtLyric.text(), "One too many");
    EXPECT_TRUE(w.CmdLyricOK.enabled());
    FrmLrcMake_3 &step3 = allDone(w);
    EXPECT_EQ(readBytes(workFile()).size(), 2000u * 12);
    app.expectMessage("If you exit now, everything will be LOST\rAre you sure?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    step3.unload();
    // The hand-over file stays when step 3 is left.
    EXPECT_TRUE(fs::exists(workFile()));
    EXPECT_TRUE(mainShown());
}

TEST_F(LrcMakeTest, AMusicEntryPastTheLimitIsRefused) {
    FrmLrcMake_2 &w = startDictation();
    for (int i = 0; i < FrmLrcMake_2::MaxEntries; ++i)
        w.TxtLyric.keyPress(keys::Enter);
    app.expectMessage("No more lines can be added: an LRC file made here holds at most 2000 lines.",
                      Icon::Exclamation);
    lineStartAt(w, 40);
    EXPECT_EQ(w.entries().size(), 2000u);
    EXPECT_EQ(w.TxtStart.text(), "00:40.00");
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    w.unload();
}

TEST_F(LrcMakeTest, LeavingAndRefusals) {
    writeBytes(app.path("help.chm"), "");
    FrmMain &main = app.show<FrmMain>();

    // Step 1: Next needs a file; Exit goes back without a question; Cancel keeps the choice.
    main.CmdLrcMode2.click();
    FrmLrcMake_1 *step1 = app.find<FrmLrcMake_1>();
    EXPECT_EQ(step1->caption(), "LRC Maker Mode 2 - Step 1 - Sorvanta");
    app.expectMessage("Please select an audio file!", Icon::Exclamation);
    step1->CmdNext.click();
    EXPECT_TRUE(step1->visible());
    writeBytes(audio, "audio");
    app.expectOpen(audio);
    step1->CmdBrowse.click();
    EXPECT_EQ(app.media(step1->MediaPlayer1).state(), FakeMedia::State::Playing);
    app.expectOpen("").cancel();
    step1->CmdBrowse.click();
    EXPECT_EQ(step1->TxtFile.text(), audio);
    EXPECT_EQ(app.media(step1->MediaPlayer1).state(), FakeMedia::State::Stopped);
    step1->CmdExit.click();
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_1>());
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2>());
    EXPECT_TRUE(main.visible());

    // Step 2: No to the close question keeps it, with its lines; No to All done changes nothing.
    FrmLrcMake_2 &w = startDictation();
    lineEndAt(w, 2);
    finishLine(w, "Kept");
    app.expectMessage("Are you sure to fail to make LRC file?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(w.visible());
    app.expectMessage("Are you sure all the lyrics are timed?", Icon::Question)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdNext.click();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(fs::exists(workFile()));

    // Step 3: Finish needs a target; No to the exit question keeps it.
    FrmLrcMake_3 &step3 = allDone(w);
    app.expectMessage("Please select the location to save the file!", Icon::Exclamation);
    step3.CmdFinish.click();
    app.expectMessage("If you exit now, everything will be LOST\rAre you sure?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    EXPECT_FALSE(step3.unload());
    app.expectSave(target);
    step3.CmdBrowse.click();
    app.expectSave("").cancel();
    step3.CmdBrowse.click();
    EXPECT_EQ(step3.TxtFile.text(), target);
    // Only the singer is given: its line, then the entries.
    step3.Txt2.setText("Singer");
    app.expectMessage("All Done!", Icon::Information);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "[ar:Singer]\r\n[00:00.00]Kept\r\n");
    EXPECT_TRUE(main.visible());
}

TEST_F(LrcMakeTest, AllDoneWithNoEntryGivesOnlyTheHeaderLines) {
    FrmLrcMake_2 &w = startDictation();
    FrmLrcMake_3 &step3 = allDone(w);
    EXPECT_EQ(readBytes(workFile()), "");
    step3.TxtFile.setText(target);
    step3.Txt3.setText("Album");
    app.expectMessage("All Done!", Icon::Information);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "[al:Album]\r\n");
}

TEST_F(LrcMakeTest, TheHandOverFileIsNoTarget) {
    FrmLrcMake_2 &w = startDictation();
    lineEndAt(w, 2);
    finishLine(w, "Safe");
    FrmLrcMake_3 &step3 = allDone(w);
    const std::string handOver = readBytes(workFile());
    // By its own name, and by another spelling of it.
    for (const fs::path &same :
         {fs::path(workFile()), app.folder() / "." / "makelrc.tmp", app.folder() / "MAKELRC.TMP"}) {
        step3.TxtFile.setText(same.string());
        app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
        step3.CmdFinish.click();
        EXPECT_EQ(readBytes(workFile()), handOver);
        EXPECT_TRUE(step3.visible());
    }
    step3.TxtFile.setText(target);
    app.expectMessage("All Done!", Icon::Information);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "[00:00.00]Safe\r\n");
}

TEST_F(LrcMakeTest, DiskErrorsKeepTheWorkAndTheWindow) {
    FrmLrcMake_2 &w = startDictation();
    lineEndAt(w, 2);
    finishLine(w, "Precious");

    // The hand-over file cannot be written: step 2 stays with its lines.
    fs::create_directory(workFile());
    app.expectMessage("Are you sure all the lyrics are timed?", Icon::Question)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    w.CmdNext.click();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.entries(), Lines{"[00:00.00]Precious"});
    fs::remove(workFile());
    FrmLrcMake_3 &step3 = allDone(w);

    // A target that cannot be created: the hand-over file stays, and another target works.
    step3.TxtFile.setText((app.folder() / "no such folder" / "song.lrc").string());
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    step3.CmdFinish.click();
    EXPECT_TRUE(step3.visible());
    EXPECT_EQ(readBytes(workFile()), "[00:00.00]Precious\r\n");

    // The hand-over file gone: nothing to copy, and nothing written.
    fs::rename(workFile(), app.path("kept.tmp"));
    step3.TxtFile.setText(target);
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    step3.CmdFinish.click();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(step3.visible());

    fs::rename(app.path("kept.tmp"), workFile());
    app.expectMessage("All Done!", Icon::Information);
    step3.CmdFinish.click();
    EXPECT_EQ(readBytes(target), "[00:00.00]Precious\r\n");
}

} // namespace
} // namespace sorvanta
