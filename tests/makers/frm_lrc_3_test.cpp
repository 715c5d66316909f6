/*
 * Tests step 3 of the mode 1 LRC maker. The window reads the timing that step 2 leaves in
 * makelrc2.tmp, where each timed line is four lines: minutes, seconds, hundredths and text. On
 * Finish it writes the header tags from the filled boxes, then one tagged line per timing, into
 * the .lrc file chosen in the save dialog. The fixture writes that timing file before the window
 * is shown, and keeps the main window loaded but hidden, so each test can check that leaving step
 * 3 shows it again. A successful save, or leaving with Yes, deletes the timing file; a failed save
 * or a No answer keeps it.
 */
#include "makers/frm_lrc_3.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorvanta {
namespace {

using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

// The question asked before step 3 is left; the \r breaks it into two lines in the message box.
constexpr const char *ExitQuestion =
    "If you exit at this time, everything will be LOST\rAre you sure?";

class FrmLrc3Test : public HeadlessTest {
protected:
    void SetUp() override {
        writeBytes(app.path("help.chm"), "");
        // Hidden rather than unloaded, so mainShown can report whether leaving step 3 brought it
        // back.
        app.show<FrmMain>().hide(); // a tool is open
    }

    // Step 3 as step 2's Next leaves it: the timing in makelrc2.tmp.
    FrmLrc_3 &open(const std::string &timing) {
        // Written before show, because the window reads the timing as it loads.
        writeBytes(timingPath(), timing);
        return app.show<FrmLrc_3>();
    }

    std::string timingPath() const { return app.path("makelrc2.tmp"); }
    bool mainShown() { return app.find<FrmMain>()->visible(); }

    std::string lrc = app.path("song.lrc");
};

TEST_F(FrmLrc3Test, WritesTheHeaderLinesThenTheTimedLinesInTheirOrder) {
    // Traced: " 1 ", " 5 ", " 7 ", "Hello" gives [01:05.07]Hello. " 102 ", " 3 ", " 0 " with empty
    // text gives [102:03.00] with nothing after it, since minutes past 99 keep all their digits.
    FrmLrc_3 &w = open(" 1 \r\n 5 \r\n 7 \r\nHello\r\n 102 \r\n 3 \r\n 0 \r\n\r\n"
                       " 0 \r\n 2 \r\n 50 \r\nBefore\r\n");
    EXPECT_EQ(w.caption(), "LRC Maker Mode 1 - Step 3 - Sorvanta");
    EXPECT_EQ(w.LblOffsetTip.text(), "postive number: every line show in advance, vice versa.");
    w.Txt1.setText("My Song");
    w.Txt2.setText("Singer");
    w.Txt4.setText("Me");
    // Only the leading number of the offset box is written, so " 250ms" becomes [offset:250].
    w.Txt5.setText(" 250ms");
    writeBytes(lrc, "an older file, replaced without a question");
    // A cancelled save dialog is shown again. An existing target is overwritten with no overwrite
    // question.
    app.expectSave("").cancel(); // asked again until a name is chosen
    app.expectSave(lrc).filter("LRC Lyrics Files(*.lrc)|*.lrc");
    app.expectMessage("LRC File Made Successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(lrc), "[ti:My Song]\r\n[ar:Singer]\r\n[by:Me]\r\n[offset:250]\r\n"
                              "[01:05.07]Hello\r\n[102:03.00]\r\n[00:02.50]Before\r\n");
    EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(fs::exists(timingPath()));
}

// An empty box writes no tag at all, the offset included, even though offsetText("") gives "0".
TEST_F(FrmLrc3Test, EmptyHeaderBoxesWriteNoHeaderLines) {
    FrmLrc_3 &w = open(" 0 \r\n 1 \r\n 0 \r\nA\r\n");
    app.expectSave(lrc);
    app.expectMessage("LRC File Made Successfully!", Icon::Information);
    w.CmdFinish.click();
    EXPECT_EQ(readBytes(lrc), "[00:01.00]A\r\n");
}

// The offset is read as the leading number of the text and written in its shortest round-trip
// form, in plain digits. For example, 0.1234567890123456789 keeps 17 significant digits and
// becomes 0.12345678901234568.
TEST(LrcOffset, TheLeadingNumberOfTheBoxAsItsShortestText) {
    const struct {
        const char *typed;
        const char *written;
    } cases[] = {
        {"250ms", "250"},
        {"-120", "-120"},
        {"letters", "0"},
        {"  1.5", "1.5"},
        {"-0", "0"},
        {"0.25e1", "2.5"},
        {"", "0"},
        // Too large to be finite counts as no number; every value in plain digits, no exponent.
        {"1e999", "0"},
        {"-1e999", "0"},
        {"1e-5", "0.00001"},
        {"1e20", "100000000000000000000"},
        {"0.1234567890123456789", "0.12345678901234568"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offsetText(c.typed), c.written) << c.typed;
}

// The folder "missing" does not exist, so the save fails.
TEST_F(FrmLrc3Test, AFailedSaveKeepsTheTimingFileUntilTheWindowIsLeft) {
    const std::string timing = " 0 \r\n 1 \r\n 0 \r\nA\r\n";
    FrmLrc_3 &w = open(timing);
    const std::string nowhere = app.path("missing/song.lrc");
    app.expectSave(nowhere);
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    app.expectMessage(ExitQuestion, Icon::Exclamation).buttons(Buttons::YesNo).answer(Answer::No);
    w.CmdFinish.click();
    // Answering No to the exit question after an error leaves the window open and the main window
    // hidden.
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(mainShown());

    app.expectSave(nowhere);
    app.expectMessage("Disk I/O Error!", Icon::Exclamation);
    // After two failed saves the timing file still holds exactly what step 2 wrote.
    EXPECT_EQ(readBytes(timingPath()), timing);
    app.expectMessage(ExitQuestion, Icon::Exclamation).answer(Answer::Yes);
    w.CmdFinish.click();
    EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(fs::exists(timingPath()));
}

TEST_F(FrmLrc3Test, ClearAndCloseAskFirst) {
    FrmLrc_3 &w = open(" 0 \r\n 1 \r\n 0 \r\nA\r\n");
    w.Txt3.setText("Album");
    app.expectMessage("Are you sure to clear?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdClear.click();
    EXPECT_EQ(w.Txt3.text(), "Album");
    app.expectMessage("Are you sure to clear?", Icon::Exclamation).answer(Answer::Yes);
    w.CmdClear.click();
    EXPECT_EQ(w.Txt3.text(), "");

    app.expectMessage(ExitQuestion, Icon::Exclamation).answer(Answer::No);
    // unload returns false when the exit question is answered No, and the timing file stays.
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(fs::exists(timingPath()));
    app.expectMessage(ExitQuestion, Icon::Exclamation).answer(Answer::Yes);
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(fs::exists(timingPath())); // left with Yes: nothing reads that timing again
}

// A timing file that is missing or damaged is reported at load, and Finish writes nothing from it:
// it says the error again and asks to leave. A damaged file is left as it was.
TEST_F(FrmLrc3Test, AMissingOrDamagedTimingFileGivesNoLrcFile) {
    const struct {
        const char *what;
        const char *timing; // nullptr: no file
    } cases[] = {
        {"no timing file", nullptr},
        {"cut inside a line's four lines", " 0 \r\n 1 \r\n 0 \r\nA\r\n 0 \r\n"},
        {"numbers no tag holds", " 0 \r\n 1 \r\n 0 \r\nA\r\n 1e12 \r\n 0 \r\n -1e12 \r\nx\r\n"},
        {"seconds of 60", " 0 \r\n 60 \r\n 0 \r\nA\r\n"},
        {"a fraction of a hundredth", " 0 \r\n 1 \r\n 2.5 \r\nA\r\n"},
        {"empty", ""},
        {"cut inside its last text line", " 0 \r\n 2 \r\n 0 \r\nthe last line of the so"},
        {"a number line with no number", " 0 \r\n 1 \r\n 0 \r\nA\r\n \r\n 2 \r\n 0 \r\nB\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so the case with no timing file really has none left over from an earlier
        // case.
        fs::remove(timingPath());
        if (c.timing)
            writeBytes(timingPath(), c.timing);
        app.expectMessage("Disk I/O Error!", Icon::Exclamation);
        FrmLrc_3 &w = app.show<FrmLrc_3>();
        EXPECT_TRUE(w.visible());
        // A rejected file loads no lines at all, not even the valid ones before the damage.
        EXPECT_TRUE(w.LrcLines.empty());

        // No save dialog: nothing is written.
        app.expectMessage("Disk I/O Error!", Icon::Exclamation);
        app.expectMessage(ExitQuestion, Icon::Exclamation).answer(Answer::No);
        w.CmdFinish.click();
        EXPECT_TRUE(w.visible());
        app.expectMessage("Disk I/O Error!", Icon::Exclamation);
        app.expectMessage(ExitQuestion, Icon::Exclamation).answer(Answer::Yes);
        w.CmdFinish.click();
        EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
        EXPECT_TRUE(mainShown());
        if (c.timing) {
            EXPECT_EQ(readBytes(timingPath()), c.timing);
        }
        // Confirms every expected dialog was used before the next case sets up its own.
        app.verify();
    }
}

} // namespace
} // namespace sorvanta
