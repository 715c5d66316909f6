/*
 * Exercises two LRC tool windows opened from the main window: one joins each pair of lyric lines
 * into one line, and the other cuts lines longer than a character limit. Each test opens its
 * window through the fixture, writes a song into the fixture's folder with song(), fills the input
 * box and clicks Start. It then compares the output bytes, the status label, the clipboard and the
 * profile entries the window leaves when it closes. Message boxes and file dialogs must be
 * announced with expectMessage, expectOpen or expectSave before the click that raises them.
 */
#include "common/ini_file.h"
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/lrc_tools_support.h"
#include "options/frm_options.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvanta {
namespace {

using testing::LrcToolTest;
using testing::readBytes;

// The lines are out of time order and one line has two tags. Sorted, they give Hello at 1 s, World
// at 3 s and again at 5 s and 7 s, so pairs form across the file's line order, and the header is
// left out of every result.
constexpr const char *Song = "[ti:Song]\r\n[00:03.00]World\r\n[00:01.00]Hello\r\n"
                             "[00:05.00][00:07.00]again\r\n";

class FrmLrcAdjustTest : public LrcToolTest {
protected:
    FrmLrcAdjust &open() { return LrcToolTest::open<FrmLrcAdjust>(&FrmMain::CmdLrcAdjust); }
};

TEST_F(FrmLrcAdjustTest, MergesPairsAndKeepsTheChosenTag) {
    FrmLrcAdjust &w = open();
    EXPECT_EQ(w.caption(), "LRC 2 Lines to 1 - Sorvanta");
    EXPECT_EQ(w.CmdExit.text(), "End");
    EXPECT_EQ(w.Chkbl.text(), "Combine to even lines");
    const std::string in = song("song.lrc", Song);
    w.Text1.setText(in);
    EXPECT_EQ(w.Text2.text(), songPath("song-new.lrc"));
    w.CmdStart.click();
    // Even mode keeps the first tag of each pair: 01.00 for Hello with World, and 05.00 for the
    // two copies of again.
    EXPECT_EQ(readBytes(songPath("song-new.lrc")),
              "[00:01.00]Hello World\r\n[00:05.00]again again\r\n");
    EXPECT_EQ(w.LblTip.text(), "Conversion completed.");
    EXPECT_EQ(app.clipboardText(), songPath("song-new.lrc"));
    EXPECT_FALSE(workFileLeft());

    w.Chkbl.click();
    EXPECT_EQ(w.Chkbl.text(), "Combine to odd lines");
    w.CmdStart.click();
    // Odd mode keeps the second tag of each pair instead, 03.00 and 07.00.
    EXPECT_EQ(readBytes(songPath("song-new.lrc")),
              "[00:03.00]Hello World\r\n[00:07.00]again again\r\n");

    // The choice is kept for the next opening.
    w.CmdExit.click();
    EXPECT_TRUE(mainShown());
    // The checkbox value is written when End closes the window, 1 after the single click.
    EXPECT_EQ(readProfile(app, "LRC_2to1", "Even"), "1");
    FrmLrcAdjust &again = open();
    EXPECT_EQ(again.Chkbl.value(), 1);
    EXPECT_EQ(again.Chkbl.text(), "Combine to odd lines");
    again.Chkbl.click();
    again.unload();
    // A second click followed by an unload, without End, still stores the value, now 2.
    EXPECT_EQ(readProfile(app, "LRC_2to1", "Even"), "2");
}

TEST_F(FrmLrcAdjustTest, AFileWithoutLyricLinesGivesAnEmptyOutput) {
    FrmLrcAdjust &w = open();
    // Only header tags and an untagged line: nothing is merged and the output is empty, yet the
    // run still counts as completed.
    w.Text1.setText(song("headers.lrc", "[ti:x]\r\n[ar:y]\r\nplain\r\n"));
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("headers-new.lrc")), "");
    EXPECT_EQ(w.LblTip.text(), "Conversion completed.");
}

TEST_F(FrmLrcAdjustTest, RefusesPathsOfTheWrongType) {
    FrmLrcAdjust &w = open();
    const char *outputs[] = {"", "/tmp/x.txt"};
    // Both an empty output and a non-LRC output are refused before any file is read, and the
    // window stays loaded for another try.
    for (const char *output : outputs) {
        w.Text1.setText(song("a.LRC", Song));
        w.Text2.setText(output);
        app.expectMessage("Please choose files of right type.", Icon::Exclamation);
        w.CmdStart.click();
    }
    EXPECT_TRUE(w.loaded());
}

TEST_F(FrmLrcAdjustTest, AFailedRunClosesTheWindowAndTheNextOneWorks) {
    FrmLrcAdjust &w = open();
    w.Text1.setText(songPath("gone.lrc"));
    app.expectMessage("Invalid LRC or disk I/O Error!", Icon::Exclamation);
    w.CmdStart.click();
    // A missing input closes the window and brings back the main window, so each later attempt
    // must open it afresh.
    EXPECT_FALSE(app.isLoaded<FrmLrcAdjust>());
    EXPECT_TRUE(mainShown());

    // An output that can't be written leaves the target as it was.
    FrmLrcAdjust &again = open();
    again.Text1.setText(song("song.lrc", Song));
    again.Text2.setText(songPath("no/such/folder.lrc"));
    app.expectMessage("Invalid LRC or disk I/O Error!", Icon::Exclamation);
    again.CmdStart.click();

    // The unwritable output closed the window as well, hence a third open.
    FrmLrcAdjust &third = open();
    third.Text1.setText(songPath("song.lrc"));
    third.CmdStart.click();
    EXPECT_EQ(third.LblTip.text(), "Conversion completed.");
}

TEST_F(FrmLrcAdjustTest, SuggestedOutputOnTheInputIsAskedAbout) {
    auto &options = app.form<FrmOptions>();
    options.OptA2.setValue(true);
    // With this option and the input's own folder as the output path, the suggested output is the
    // input itself, so Start asks before overwriting; No leaves the file untouched.
    options.TxtOutPath.setText(songs.string());
    FrmLrcAdjust &w = open();
    const std::string in = song("song.lrc", Song);
    w.Text1.setText(in);
    EXPECT_EQ(w.Text2.text(), in);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation)
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(in), Song);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation).answer(Answer::Yes);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(in), "[00:01.00]Hello World\r\n[00:05.00]again again\r\n");

    // A name the user typed is taken as it stands.
    song("song.lrc", Song);
    w.Text2.setText("");
    // Typing the same path into the box, instead of setting it, raises no question, and the input
    // is overwritten.
    w.Text2.type(in);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(in), "[00:01.00]Hello World\r\n[00:05.00]again again\r\n");
}

TEST_F(FrmLrcAdjustTest, OutputNamesFollowTheWayTheInputCame) {
    auto &options = app.form<FrmOptions>();
    options.OptA2.setValue(true);
    options.TxtOutPath.setText("/out");
    FrmLrcAdjust &w = open();
    const std::string in = song("song.lrc", Song);
    // Of two dropped files only the first is taken, and the output name follows the option's
    // folder.
    w.Text1.dropFiles({in, "/other.lrc"});
    EXPECT_EQ(w.Text1.text(), in);
    EXPECT_EQ(w.Text2.text(), "/out/song.lrc");

    // Browsed, the input gets the name beside it whatever the rule says.
    app.expectOpen(songPath("b.lrc")).title("Open").filter("LRC Lyrics Files (*.lrc)|*.lrc");
    w.CmdFile1.click();
    EXPECT_EQ(w.Text2.text(), songPath("b-new.lrc"));

    // An existing output is asked about; No shows the dialog again.
    const std::string taken = song("taken.lrc", "x");
    // The save dialog opens on the suggested name; each No shows it again until Yes or Cancel ends
    // it.
    app.expectSave(taken).title("Save as").defaultText(songPath("b-new.lrc"));
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation).answer(Answer::No);
    app.expectSave(taken);
    app.expectMessage("File already exists, overwrite?", Icon::Exclamation).answer(Answer::Yes);
    w.CmdFile2.click();
    EXPECT_EQ(w.Text2.text(), taken);
    // Cancel keeps the last accepted name.
    app.expectSave("").cancel();
    w.CmdFile2.click();
    EXPECT_EQ(w.Text2.text(), taken);

    // Only a file, or a new name, can take the output, not a FIFO or a folder; the FIFO is looked
    // at, never opened, since opening it would wait for a reader.
    const std::string fifo = songPath("fifo.lrc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // songPath("") names the songs folder itself; neither it nor the FIFO replaces the accepted
    // output, and the window stays visible after each refusal.
    for (const std::string &name : {fifo, songPath("")}) {
        app.expectSave(name);
        app.expectMessage("Invalid LRC or disk I/O Error!", Icon::Exclamation);
        w.CmdFile2.click();
        EXPECT_EQ(w.Text2.text(), taken) << name;
        EXPECT_TRUE(w.visible());
    }
}

class FrmLrcSplitTest : public LrcToolTest {
protected:
    FrmLrcSplit &open() { return LrcToolTest::open<FrmLrcSplit>(&FrmMain::CmdLrcSplit); }
};

TEST_F(FrmLrcSplitTest, CutsLongLinesAndKeepsTheLimit) {
    FrmLrcSplit &w = open();
    EXPECT_EQ(w.caption(), "LRC 1 Line to 2 - Sorvanta");
    // The limit starts at 15 characters.
    EXPECT_EQ(w.TxtLength.text(), "15");
    const std::string in = song("song.lrc", "[ar:x]\r\n[00:13.00]next\r\n"
                                            "[00:10.00]abcdefghijklmnopqrstuvwxyz0123\r\n");
    w.Text1.setText(in);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(songPath("song-new.lrc")),
              "[00:10.00]abcdefghijklmno\r\n[00:11.50]pqrstuvwxyz0123\r\n[00:13.00]next\r\n");
    EXPECT_EQ(w.LblTip.text(), "Conversion Completed");
    EXPECT_EQ(app.clipboardText(), songPath("song-new.lrc"));
    EXPECT_FALSE(workFileLeft());

    w.TxtLength.setText("4");
    w.CmdExit.click();
    EXPECT_EQ(readProfile(app, "LRC_1to2", "Length"), "4");
    EXPECT_EQ(open().TxtLength.text(), "4");
    // After a limit of 0 is left in the box, reopening shows the default of 15 again.
    app.find<FrmLrcSplit>()->TxtLength.setText("0");
    app.find<FrmLrcSplit>()->unload();
    EXPECT_EQ(open().TxtLength.text(), "15");
}

TEST_F(FrmLrcSplitTest, RefusesWrongPathsAndLimits) {
    FrmLrcSplit &w = open();
    app.expectMessage("Please choose right input and output files", Icon::Exclamation);
    w.CmdStart.click();
    w.Text1.setText(song("song.lrc", "[00:01.00]abc\r\n"));
    // Limits below 2, fractions and text are all refused, and no output is written for any of
    // them.
    for (const char *limit : {"1", "0", "-3", "2.5", "x"}) {
        w.TxtLength.setText(limit);
        app.expectMessage("Error parameter, please input the right one", Icon::Exclamation);
        w.CmdStart.click();
    }
    EXPECT_FALSE(std::filesystem::exists(songPath("song-new.lrc")));
}

TEST_F(FrmLrcSplitTest, HoldsOneEntryFewerThanTheOtherTools) {
    std::string lines;
    // 4999 entries fit; one more makes the run fail and close the window, as a read error does.
    for (int i = 0; i < 4999; ++i)
        lines += "[00:01.00]x\r\n";
    FrmLrcSplit &w = open();
    w.Text1.setText(song("full.lrc", lines));
    w.CmdStart.click();
    EXPECT_EQ(w.LblTip.text(), "Conversion Completed");

    w.Text1.setText(song("over.lrc", lines + "[00:02.00]y\r\n"));
    app.expectMessage("Invalid LRC or Disk I/O Error", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_FALSE(app.isLoaded<FrmLrcSplit>());
    EXPECT_TRUE(mainShown());
}

} // namespace
} // namespace sorvanta
