/*
 * Tests the checkpoint that SRT Maker2's step 2 saves and that the main window's SRT load
 * restores, driven through the dictation fixture's windows and fake player. A checkpoint is text
 * with CRLF line ends: a kind number, the media path, three numeric lines (the second is the block
 * counter, the third the player position in seconds), an empty line, the marker line "# Subtitle
 * Info", then the work file's blocks byte for byte. Each test sets its dialog and message
 * expectations on app before the click that raises them. The last two tests call readCheckpoint,
 * checkpointText and checkpointLineCounter directly, with no windows.
 */
#include "makers/checkpoint.h"
#include "makers/dictation_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::DictationTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

// Every malformed case below expects this single message, whichever part of the file is wrong.
constexpr const char *FormatMessage = "The format of the checkpoint file is undefined.";

class CheckpointTest : public DictationTest {
protected:
    // Step 2's Save Checkpoint, answered with the path.
    void save(FrmSrtMake_2 &w, const std::string &path) {
        // Title and filter are checked as well as the path, so a change to either dialog text
        // fails every test that saves.
        app.expectSave(path)
            .title("Please choose the location to save")
            .filter("Sorvanta Checkpoint Files (*.tkv)|*.tkv");
        app.expectMessage("Checkpoint file saved!", Icon::Information);
        w.CmdSave.click();
    }

    // Leaves step 2 without finishing, as a user closes it.
    void abandon(FrmSrtMake_2 &w) {
        // Yes confirms leaving step 2 unfinished; afterwards the main window is visible again,
        // which the load steps rely on.
        app.expectMessage("Are you sure to fail to make SRT?", Icon::Exclamation)
            .answer(Answer::Yes);
        w.unload();
    }

    // The load dialog's filter text says "File" where the save dialog's says "Files"; both strings
    // are matched exactly.
    void expectOpenCheckpoint(const std::string &path) {
        app.expectOpen(path)
            .title("Open a checkpoint file")
            .filter("Sorvanta Checkpoint File (*.tkv)|*.tkv");
    }

    std::string checkpoint = app.path("work.tkv");
};

// Blocks 1 to 12 are dictated from 5–7.5 s up to 60–62.5 s, so the saved counter is 12 and the
// position 83.5; loading must restore both and number the next block 13.
TEST_F(CheckpointTest, SavedAfterTwelveBlocksAndLoadedGoesOnAtBlockThirteen) {
    FrmSrtMake_2 &w = openStep2();
    for (int i = 1; i <= 12; ++i)
        dictate(w, i * 5, i * 5 + 2.5, "Line " + std::to_string(i));
    const std::string blocks = workFile();
    // The player is playing before the save so the test can check that saving pauses it.
    player(w).userPlay();
    player(w).userSeek(83.5);
    save(w, checkpoint);
    EXPECT_EQ(player(w).state(), FakeMedia::State::Paused);
    const std::string saved = readBytes(checkpoint);
    // Numbers are written with a space before and after, and the work file's blocks follow the
    // marker unchanged.
    EXPECT_EQ(saved, " 2\r\n" + media + "\r\n 0 \r\n 12 \r\n 83.5 \r\n\r\n" +
                         "# Subtitle Info\r\n" + blocks);
    // The work file is held open again: the run goes on where it was.
    dictate(w, 90, 91, "after the save");
    // A block dictated after the save is numbered 13 and appended, so saving kept the counter and
    // reopened srt.tmp for writing.
    EXPECT_EQ(workFile(), blocks + "13\r\n00:01:30,000 --> 00:01:31,000\r\nafter the save\r\n\r\n");
    abandon(w);

    FrmMain &main = *app.find<FrmMain>();
    EXPECT_TRUE(main.visible());
    expectOpenCheckpoint(checkpoint);
    app.expectMessage("Load Completed!\rThe last line of the subtitle is:Line 12",
                      Icon::Information);
    main.CmdSrtLoad.click();
    EXPECT_FALSE(main.visible());
    EXPECT_EQ(main.TxtStatus.text(), "none");
    FrmSrtMake_2 &restored = *app.find<FrmSrtMake_2>();
    EXPECT_TRUE(restored.visible());
    EXPECT_EQ(restored.MediaPlayer1.URL(), media);
    EXPECT_EQ(player(restored).state(), FakeMedia::State::Paused);
    EXPECT_DOUBLE_EQ(player(restored).position(), 83.5);
    // 83.5 s is one minute and 23.5 seconds; this box uses a dot before the milliseconds, unlike
    // the comma in the SRT blocks.
    EXPECT_EQ(restored.TxtStart.text(), "00:01:23.500");
    EXPECT_EQ(restored.TxtLoadFinish.text(), "false");
    // The restored step waits for a start mark: Start is enabled and the lyric OK button is not.
    EXPECT_TRUE(restored.CmdStart.enabled());
    EXPECT_FALSE(restored.CmdLyricOK.enabled());
    // The block written after the save is gone, because srt.tmp is rebuilt from the checkpoint's
    // blocks.
    EXPECT_EQ(workFile(), blocks);

    // Line End alone makes the next block from the saved position.
    player(restored).userSeek(86);
    app.advance(50);
    // Only End is clicked, so the block starts at the restored 83.5 s (00:01:23,500) and ends at
    // the seek to 86 s.
    restored.CmdEnd.click();
    restored.TxtLyric.type("Line 13\r");
    EXPECT_EQ(workFile(), blocks + "13\r\n00:01:23,500 --> 00:01:26,000\r\nLine 13\r\n\r\n");
    // The file is not changed by loading.
    EXPECT_EQ(readBytes(checkpoint), saved);
}

// With no block yet, the file ends right after the marker and the counter is 0, so the first block
// after loading is numbered 1.
TEST_F(CheckpointTest, SavedBeforeAnyBlockEndsWithTheMarkerAndStartsAtOne) {
    FrmSrtMake_2 &w = openStep2();
    save(w, checkpoint);
    EXPECT_EQ(readBytes(checkpoint),
              " 2\r\n" + media + "\r\n 0 \r\n 0 \r\n 0 \r\n\r\n# Subtitle Info\r\n");
    abandon(w);

    expectOpenCheckpoint(checkpoint);
    // With no blocks, the last line named in the message is empty.
    app.expectMessage("Load Completed!\rThe last line of the subtitle is:", Icon::Information);
    app.find<FrmMain>()->CmdSrtLoad.click();
    FrmSrtMake_2 &restored = *app.find<FrmSrtMake_2>();
    dictate(restored, 1, 2, "first");
    EXPECT_EQ(workFile(), "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n");
}

// Even a cancelled save dialog leaves the player paused, but nothing is written. A cancelled load
// keeps the main window shown and creates no step 2.
TEST_F(CheckpointTest, CancelledDialogsChangeNothing) {
    FrmSrtMake_2 &w = openStep2();
    player(w).userPlay();
    app.expectSave("").cancel();
    w.CmdSave.click();
    EXPECT_EQ(player(w).state(), FakeMedia::State::Paused);
    EXPECT_FALSE(fs::exists(checkpoint));
    abandon(w);

    app.expectOpen("").cancel();
    app.find<FrmMain>()->CmdSrtLoad.click();
    EXPECT_TRUE(app.find<FrmMain>()->visible());
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>());
}

// A checkpoint over srt.tmp would be made from the file it has just emptied.
TEST_F(CheckpointTest, TheWorkFileItselfIsRefused) {
    FrmSrtMake_2 &w = openStep2();
    dictate(w, 1, 2, "keep me");
    const std::string blocks = workFile();
    // "Srt.Tmp" differs from srt.tmp only in letter case and is still refused, so the path
    // comparison ignores case.
    app.expectSave(app.path("Srt.Tmp"));
    app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
    w.CmdSave.click();
    EXPECT_EQ(workFile(), blocks);
    dictate(w, 3, 4, "still open");
    // The next block is numbered 2, so the refused save left the work file open and the counter
    // unchanged.
    EXPECT_NE(workFile().find("2\r\n00:00:03,000"), std::string::npos);
}

TEST_F(CheckpointTest, MalformedFilesAreRefusedAndTheMainWindowStays) {
    const std::string good = " 2\r\n" + media + "\r\n 0 \r\n 3 \r\n 10 \r\n\r\n# Subtitle Info\r\n";
    // good.substr(4) drops the leading " 2\r\n", so those cases change only the first line. "ends
    // before the marker" keeps the text up to the first CRLF of the blank-line pair. The two
    // counter cases lie just outside 0 to 32767.
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"first line no number", "two\r\n" + good.substr(4)},
        {"first line number and more", " 2x\r\n" + good.substr(4)},
        {"unknown kind", " 3\r\n" + good.substr(4)},
        {"ends before the marker", good.substr(0, good.find("\r\n\r\n") + 2)},
        {"marker differs", good.substr(0, good.find('#')) + "# Subtitles\r\n"},
        {"counter below zero",
         " 2\r\n" + media + "\r\n 0 \r\n-1 \r\n 10 \r\n\r\n# Subtitle Info\r\n"},
        {"counter past 32767",
         " 2\r\n" + media + "\r\n 0 \r\n 32768 \r\n 10 \r\n\r\n# Subtitle Info\r\n"},
    };
    FrmMain &main = mainWindow();
    // The old srt.tmp content must survive every refused load, so a rejected file writes nothing
    // to the work file.
    writeBytes(app.path("srt.tmp"), "an old run\r\n");
    for (const auto &c : cases) {
        writeBytes(checkpoint, c.text);
        expectOpenCheckpoint(checkpoint);
        app.expectMessage(FormatMessage, Icon::Exclamation);
        main.CmdSrtLoad.click();
        EXPECT_TRUE(main.visible()) << c.what;
        EXPECT_EQ(main.TxtStatus.text(), "none") << c.what;
        EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>()) << c.what;
        EXPECT_EQ(workFile(), "an old run\r\n") << c.what;
    }

    // Kind 1 is passed over without a word; a good file loads after all of these.
    writeBytes(checkpoint, " 1\r\n");
    expectOpenCheckpoint(checkpoint);
    // No message is expected, and the main window stays with no step 2 loaded.
    main.CmdSrtLoad.click();
    EXPECT_TRUE(main.visible());
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>());

    // The good header plus one block loads and replaces srt.tmp's old content with that block.
    writeBytes(checkpoint, good + "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n");
    expectOpenCheckpoint(checkpoint);
    app.expectMessage("Load Completed!\rThe last line of the subtitle is:One", Icon::Information);
    main.CmdSrtLoad.click();
    EXPECT_FALSE(main.visible());
    EXPECT_EQ(workFile(), "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n");
}

TEST_F(CheckpointTest, AWorkFileThatCannotBeRebuiltDiscardsTheHiddenStep) {
    FrmMain &main = mainWindow();
    writeBytes(checkpoint, " 2\r\n" + media + "\r\n 0 \r\n 3 \r\n 10 \r\n\r\n# Subtitle Info\r\n");
    // A directory named srt.tmp makes rebuilding the work file fail.
    fs::create_directory(app.path("srt.tmp"));
    expectOpenCheckpoint(checkpoint);
    app.expectMessage("Can't write the work file:\r" + app.path("srt.tmp"), Icon::Exclamation);
    main.CmdSrtLoad.click();
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.TxtStatus.text(), "none");
    // The step 2 built for the load is discarded, not left loaded and hidden.
    EXPECT_FALSE(app.isLoaded<FrmSrtMake_2>());

    // The next SRT Maker2 gets a fresh step 2.
    fs::remove(app.path("srt.tmp"));
    // The fresh step 2 numbers from 1, keeping nothing of the checkpoint's counter 3.
    FrmSrtMake_2 &w = openStep2();
    EXPECT_EQ(w.MediaPlayer1.URL(), media);
    dictate(w, 1, 2, "fresh");
    EXPECT_EQ(workFile(), "1\r\n00:00:01,000 --> 00:00:02,000\r\nfresh\r\n\r\n");
}

// A position too large to be finite would send the player to no time at all: it counts as 0.
TEST_F(CheckpointTest, APositionThatIsNotFiniteCountsAsZero) {
    FrmMain &main = mainWindow();
    app.setMediaDuration(media, kMediaSeconds);
    // Both values exceed the largest double and read as positive or negative infinity. Each must
    // give exactly one seek, to 0, and a start of 00:00:00.000.
    for (const char *position : {" 1e999 ", "-1e999 "}) {
        SCOPED_TRACE(position);
        writeBytes(checkpoint, " 2\r\n" + media + "\r\n 0 \r\n 0 \r\n" + position +
                                   "\r\n\r\n# Subtitle Info\r\n");
        expectOpenCheckpoint(checkpoint);
        app.expectMessage("Load Completed!\rThe last line of the subtitle is:", Icon::Information);
        main.CmdSrtLoad.click();
        FrmSrtMake_2 &w = *app.find<FrmSrtMake_2>();
        // Only calls starting with "seek" are kept, so the other player calls made while loading
        // do not affect the check.
        std::vector<std::string> seeks;
        for (const std::string &call : player(w).calls())
            if (call.starts_with("seek"))
                seeks.push_back(call);
        EXPECT_EQ(seeks, std::vector<std::string>{"seek 0"});
        EXPECT_EQ(w.TxtStart.text(), "00:00:00.000");
        abandon(w);
    }
}

// A counter of 32767 is still accepted, but the next block would be 32768, so dictating is
// refused.
TEST_F(CheckpointTest, NoBlockPassesTheLastNumberARunCanHold) {
    FrmMain &main = mainWindow();
    writeBytes(checkpoint,
               " 2\r\n" + media + "\r\n 0 \r\n 32767 \r\n 10 \r\n\r\n# Subtitle Info\r\n");
    expectOpenCheckpoint(checkpoint);
    app.expectMessage("Load Completed!\rThe last line of the subtitle is:", Icon::Information);
    main.CmdSrtLoad.click();
    FrmSrtMake_2 &w = *app.find<FrmSrtMake_2>();
    app.expectMessage("No more subtitles can be made in this run: it holds 32767 already.",
                      Icon::Exclamation);
    dictate(w, 11, 12, "one too many");
    // The checkpoint held no blocks, so the work file stays empty, and the typed lyric stays in
    // its box.
    EXPECT_EQ(workFile(), "");
    EXPECT_EQ(w.TxtLyric.text(), "one too many");
}

// Whole lines: a comma stays in the media path; a file with lone line feeds reads as well.
TEST(CheckpointFile, ReadsWholeLines) {
    const std::string path = "/home/me/talks/one, two.wav";
    // checkpointText writes 0.00001 as "1E-05".
    const std::string text = checkpointText(path, 4, 0.00001, "1\r\nx\r\n\r\n2\r\ny\r\n\r\n");
    EXPECT_EQ(text, " 2\r\n" + path +
                        "\r\n 0 \r\n 4 \r\n 1E-05 \r\n\r\n# Subtitle Info\r\n1\r\nx\r\n\r\n2\r\ny"
                        "\r\n\r\n");
    // The second file uses lone line feeds and numbers without spaces ("0", "4"); both files must
    // read the same.
    for (const std::string &file : {text, std::string(" 2\n" + path +
                                                      "\n0\n4\n1E-05\n\n# Subtitle "
                                                      "Info\n1\nx\n\n2\ny\n\n")}) {
        const std::optional<Checkpoint> read = readCheckpoint(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->kind, 2);
        EXPECT_EQ(read->mediaPath, path);
        EXPECT_EQ(checkpointLineCounter(read->lineCounter), 4);
        // The blocks come back with CRLF line ends, whatever the file used.
        EXPECT_EQ(read->workFile, "1\r\nx\r\n\r\n2\r\ny\r\n\r\n");
        // lastLine is the text of the final block, "y".
        EXPECT_EQ(read->lastLine, "y");
    }
}

// 12.5 rounds to 12 and 13.5 to 14. Non-numeric and empty text read as 0. 32767.5 rounds to 32768,
// so like -1 it is out of range and gives nullopt. -0.4 rounds to 0 and is accepted.
TEST(CheckpointFile, LineCounterRoundsHalvesToEven) {
    const struct {
        const char *text;
        std::optional<int> counter;
    } cases[] = {
        {" 12 ", 12},
        {" 12.5 ", 12},
        {" 13.5 ", 14},
        {"abc", 0},
        {"", 0},
        {" 32767 ", 32767},
        {" 32767.5 ", std::nullopt},
        {"-1", std::nullopt},
        {"-0.4", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkpointLineCounter(c.text), c.counter) << c.text;
}

} // namespace
} // namespace sorvanta
