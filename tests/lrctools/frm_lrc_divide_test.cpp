/*
 * Exercises the window that divides an LRC file into numbered parts, one part per interval of
 * hours, minutes and seconds, each named from a prefix inside an output folder. Each test opens
 * the window from the main window through the fixture, fills the boxes and clicks Start. A run
 * that completes, or fails on the file, closes the window and ends the program, while a refused
 * box keeps it open.
 */
#include "common/ini_file.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/lrc_tools_support.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

using testing::LrcToolTest;
using testing::readBytes;
namespace fs = std::filesystem;

class FrmLrcDivideTest : public LrcToolTest {
protected:
    FrmLrcDivide &open() { return LrcToolTest::open<FrmLrcDivide>(&FrmMain::CmdLrcDivide); }
};

TEST_F(FrmLrcDivideTest, WritesNumberedPartsAndEndsTheProgram) {
    FrmLrcDivide &w = open();
    EXPECT_EQ(w.caption(), "LRC Divide -  Sorvanta");
    EXPECT_EQ(w.TxtHour.text(), "0");
    EXPECT_EQ(w.TxtMin.text(), "30");
    EXPECT_EQ(w.TxtSec.text(), "0");
    // With parts of 30 minutes, early at 5:00 falls in part 1. Nothing lies between 30 and 60
    // minutes, so part 2 is empty. Hour at 1:02:03.45 (62 minutes) and late at 70:00 fall in part
    // 3, written in time order and counted from that part's start at 60 minutes, as 02:03.45 and
    // 10:00.00.
    const std::string in = song("long.lrc", "[ti:x]\r\n[70:00.00]late\r\n[01:02:03.45]hour\r\n"
                                            "[05:00.00]early\r\n");
    w.Text1.dropFiles({in});
    // Dropping the input fills the folder, with a trailing separator, and takes the prefix from
    // the file's name.
    EXPECT_EQ(w.TxtSavePath.text(), songs.string() + "/");
    EXPECT_EQ(w.TxtNamePrefix.text(), "long");
    w.TxtNamePrefix.setText("part");
    w.TxtSec.setText("00");
    app.expectMessage("Division completed!", Icon::Information);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("part1.lrc")), "[05:00.00]early\r\n");
    EXPECT_EQ(readBytes(songPath("part2.lrc")), "");
    EXPECT_EQ(readBytes(songPath("part3.lrc")), "[02:03.45]hour\r\n[10:00.00]late\r\n");
    EXPECT_FALSE(fs::exists(songPath("part4.lrc")));
    EXPECT_FALSE(workFileLeft());
    EXPECT_FALSE(app.isLoaded<FrmLrcDivide>());
    EXPECT_TRUE(app.programEnded());
    // The seconds are stored as typed, "00", not as a number.
    EXPECT_EQ(readProfile(app, "LRC_Divide", "Second"), "00");
    EXPECT_EQ(readProfile(app, "LRC_Divide", "Minute"), "30");
}

TEST_F(FrmLrcDivideTest, ChecksTheBoxesInOrderAndStaysOpen) {
    struct Case {
        const char *input, *prefix, *folder, *h, *m, *s, *message;
    };
    // Each case is wrong in one box only, and the boxes are checked in the order listed. The last
    // case, 1 minute 59 seconds, passes every earlier check but is refused as too small.
    const Case cases[] = {
        {"", "p", "/o/", "0", "30", "0", "Please select the input file of the right type!"},
        {"/a/x.txt", "p", "/o/", "0", "30", "0", "Please select the input file of the right type!"},
        {"/a/x.lrc", "", "/o/", "0", "30", "0", "Please input right filename pre-fix!"},
        {"/a/x.lrc", "p", "", "0", "30", "0", "Please choose the right output folder!"},
        {"/a/x.lrc", "p", "/o/", "0", "-1", "0", "Please input the right interval!"},
        {"/a/x.lrc", "p", "/o/", "0", "2.5", "0", "Please input the right interval!"},
        {"/a/x.lrc", "p", "/o/", "0", "30", "60", "Please input the right interval!"},
        {"/a/x.lrc", "p", "/o/", "0", "1", "59", "The interval is too small!"},
    };
    FrmLrcDivide &w = open();
    for (const Case &c : cases) {
        w.Text1.setText(c.input);
        w.TxtNamePrefix.setText(c.prefix);
        w.TxtSavePath.setText(c.folder);
        w.TxtHour.setText(c.h);
        w.TxtMin.setText(c.m);
        w.TxtSec.setText(c.s);
        app.expectMessage(c.message, Icon::Exclamation);
        w.CmdStart.click();
    }
    EXPECT_TRUE(w.loaded());
    EXPECT_FALSE(app.programEnded());
}

TEST_F(FrmLrcDivideTest, APartThatWouldBeTheInputIsRefused) {
    FrmLrcDivide &w = open();
    const std::string in = song("song1.lrc", "[00:01.00]a\r\n");
    w.Text1.setText(in);
    // The first part would be SONG1.lrc, the input's own name apart from letter case, so it is
    // refused before anything is written.
    w.TxtNamePrefix.setText("SONG");
    app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(in), "[00:01.00]a\r\n");
    EXPECT_TRUE(w.loaded());
    EXPECT_FALSE(app.programEnded());
}

TEST_F(FrmLrcDivideTest, AFieldThatIsNoNumberFailsTheRunAndEndsTheProgram) {
    FrmLrcDivide &w = open();
    // "ab" stands where the seconds should be, so the run fails before any part is written.
    w.Text1.setText(song("bad.lrc", "[00:01.00]a\r\n[00:ab.00]b\r\n"));
    app.expectMessage("Invalid LRC or Disk I/O Error!", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_FALSE(fs::exists(songPath("bad1.lrc")));
    EXPECT_FALSE(app.isLoaded<FrmLrcDivide>());
    EXPECT_TRUE(app.programEnded());
}

TEST_F(FrmLrcDivideTest, ChosenFolderEndsInASeparatorAndJoinsThePrefix) {
    FrmLrcDivide &w = open();
    const std::string prompt = "Please select the folder to save...";
    app.expectFolder(prompt, "/music");
    w.CmdSavePath.click();
    EXPECT_EQ(w.TxtSavePath.text(), "/music/");
    app.expectFolder(prompt, "").cancel();
    w.CmdSavePath.click();
    EXPECT_EQ(w.TxtSavePath.text(), "/music/");

    // A typed folder without its separator still gets the parts inside it.
    w.Text1.setText(song("a.lrc", "[00:01.00]a\r\n"));
    // The typed folder has no trailing separator.
    w.TxtSavePath.setText(songs.string());
    app.expectMessage("Division completed!", Icon::Information);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("a1.lrc")), "[00:01.00]a\r\n");
}

} // namespace
} // namespace sorvanta
