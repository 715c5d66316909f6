/*
 * Drives the Single File Convert window through a headless application the way a user would: it
 * opens the window from the main window, types into its boxes, clicks type labels and buttons, and
 * answers each message box or file dialog that the test declared beforehand with expectMessage,
 * expectOpen, expectSave or expectColor. The fixture's helpers place source fixtures in a songs
 * folder under the application folder and run one conversion end to end. Tests then compare window
 * text and colours, written files byte for byte against fixtures, stored profile values and the
 * clipboard history. Every expectation is declared before the click that raises its box, and
 * several boxes are declared in the order they appear.
 */
#include "common/ini_file.h"
#include "convert/frm_batch_con.h"
#include "convert/frm_convert.h"
#include "convert/frm_smi_settings.h"
#include "options/frm_options.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorvanta {
namespace {

using testing::fixture;
using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

// Unchosen type labels are drawn in White. The chosen one is drawn in Orange and bold, as the
// label test checks across every index.
constexpr Color White = rgb(255, 255, 255);
constexpr Color Orange = rgb(255, 128, 0);

class FrmConvertTest : public HeadlessTest {
protected:
    // As a user meets it: the main window, then its Single File Convert button.
    FrmConvert &open() {
        writeBytes(app.path("help.chm"), "");
        app.show<FrmMain>().CmdConvert.click();
        // find yields the loaded window or null. The EXPECT only records a failure, and the
        // reference is returned regardless.
        FrmConvert *window = app.find<FrmConvert>();
        EXPECT_TRUE(window && window->visible());
        return *window;
    }

    // A file of the user's folder of songs.
    std::string song(const std::string &name) const {
        // create_directories does nothing when the folder exists, so song can be called
        // repeatedly, and it rebuilds the folder after a test's fs::remove_all(songs). It creates
        // only the folder and never the file, which is how a test gets the path of a source that
        // is absent.
        fs::create_directories(songs);
        return (songs / name).string();
    }
    // A source fixture copied into the user's folder of songs.
    std::string source(const std::string &name) const {
        const std::string path = song(name);
        // The fixture bytes are written unchanged, so a later readBytes of the source can be
        // compared with the same fixture to show the source was not touched.
        writeBytes(path, fixture("sources/" + name));
        return path;
    }

    // Source in the box, type clicked, Start pressed, and the success box answered.
    void convert(FrmConvert &w, const std::string &path, int type) {
        // The type click derives TxtOut from the source when the box is empty and otherwise
        // rewrites the name already there, so callers clear or preset TxtOut before calling this.
        w.TxtIn.setText(path);
        w.LblType[type].click();
        // Declared before Start so the success box that Start raises is answered. Any other box
        // Start raises must already be declared by the caller.
        app.expectMessage("Conversion completed.", Icon::Information, "Info");
        w.CmdStart.click();
    }

    void expectError(const std::string &text) {
        // Only an OK button is expected. For a failed conversion, tests declare the specific error
        // first and then "Conversion failed.", matching the order the boxes appear.
        app.expectMessage(text, Icon::Exclamation, "Error!").buttons(Buttons::Ok);
    }

    // Every file a test makes lives under the application folder, so tests do not share songs.
    fs::path songs = app.folder() / "songs";
};

TEST_F(FrmConvertTest, OpensFromTheMainWindowAndLeavesBackToIt) {
    FrmConvert &w = open();
    EXPECT_EQ(w.caption(), "Single File Convert - Sorvanta");
    EXPECT_FALSE(app.find<FrmMain>()->visible());
    // Defaults shown when nothing is stored: 5 seconds for the last line and 25 frames per second.
    // The settings test also shows a stored "0" coming back as "5".
    EXPECT_EQ(w.TxtLastline.text(), "5");
    EXPECT_EQ(w.TxtFrame.text(), "25");
    EXPECT_EQ(w.ChkHeader.text(), "Keep Header Info");
    EXPECT_EQ(w.ChkOffset.text(), "Keep Offset");
    EXPECT_EQ(w.LblType[9].text(), "Single-line SMI");
    EXPECT_EQ(w.LblTip.text(), "    Please browse a source file, and then choose the target "
                               "conversion type, we will automatically fill in the target file.");
    // Exit unloads the convert window and shows the main window again, which was hidden while
    // converting.
    w.CmdExit.click();
    EXPECT_FALSE(app.isLoaded<FrmConvert>());
    EXPECT_TRUE(app.find<FrmMain>()->visible());

    // Closing through the close box, modelled by unload, must also bring the main window back, not
    // only the Exit button.
    app.find<FrmMain>()->CmdConvert.click();
    app.find<FrmConvert>()->unload(); // the close box
    EXPECT_TRUE(app.find<FrmMain>()->visible());
}

TEST_F(FrmConvertTest, TypeLabelsFillInTheOutputName) {
    FrmConvert &w = open();
    // With an empty output box, the name is built from the source. The extension is the same here,
    // so "-new" is added: /a/x.lrc gives /a/x-new.lrc.
    w.TxtIn.setText("/a/x.lrc");
    w.LblType[1].click();
    EXPECT_EQ(w.TxtOut.text(), "/a/x-new.lrc");
    // The output box is no longer empty, so only its extension changes: /a/x-new.lrc becomes
    // /a/x-new.srt, keeping the "-new".
    w.LblType[2].click();
    EXPECT_EQ(w.TxtOut.text(), "/a/x-new.srt");
    // Exactly one label is marked. The streamed index names the failing label in the gtest output.
    for (int i = 0; i < TargetTypeCount; ++i) {
        EXPECT_EQ(w.LblType[i].foreColor(), i == 2 ? Orange : White) << i;
        EXPECT_EQ(w.LblType[i].font().bold, i == 2) << i;
    }

    // Cleared so the next click derives a fresh name. With OptA2 set, it goes to the TxtOutPath
    // folder with the source's base name: /a/x.lrc gives /out/x.srt.
    w.TxtOut.setText("");
    auto &options = app.form<FrmOptions>();
    options.OptA2.setValue(true);
    options.TxtOutPath.setText("/out/");
    w.LblType[2].click();
    EXPECT_EQ(w.TxtOut.text(), "/out/x.srt");
}

TEST_F(FrmConvertTest, NoTypeIsChosenWithoutASource) {
    FrmConvert &w = open();
    expectError("Please choose source file first!");
    // With no source, the click is refused with an error box, and the label is not chosen. That is
    // why Start later asks for a type even though label 2 was clicked.
    w.LblType[2].click();
    EXPECT_EQ(w.LblType[2].foreColor(), White);
    EXPECT_EQ(w.TxtOut.text(), "");
    w.TxtIn.setText(source("song.lrc"));
    expectError("Please select a target type!");
    w.CmdStart.click();
}

TEST_F(FrmConvertTest, StartChecksInOrderBeforeTouchingAFile) {
    struct Case {
        const char *what;
        const char *source; // in the folder of songs
        const char *lastLine;
        const char *frameRate;
        const char *output; // nullptr: the name the type click gave
        const char *message;
    };
    // Rows are checked one after another in the same window, and each row leaves its boxes for the
    // next row to overwrite. The third row breaks both duration and frame rate, and its message
    // shows the duration is checked first.
    const Case cases[] = {
        {"duration above 3600", "song.lrc", "3600.001", "25", nullptr,
         "Please input right value!\rLast line lasts for ? sec. (Range 0~3600)"},
        {"duration of any size", "song.lrc", "1e300", "25", nullptr,
         "Please input right value!\rLast line lasts for ? sec. (Range 0~3600)"},
        {"negative duration, before the frame rate", "song.lrc", "-1", "0", nullptr,
         "Please input right value!\rLast line lasts for ? sec. (Range 0~3600)"},
        {"frame rate 31", "song.lrc", "5", "31", nullptr,
         "Please input right value!\rFrame Rate (Range 1~30)"},
        {"frame rate 0", "song.lrc", "5", "0", nullptr,
         "Please input right value!\rFrame Rate (Range 1~30)"},
        {"frame rate beyond 16 bits", "song.lrc", "5", "40000", nullptr,
         "Please input right value!\rFrame Rate (Range 1~30)"},
        {"missing source", "gone.lrc", "5", "25", nullptr, "Can't find source file!"},
        {"empty output box", "song.lrc", "5", "25", "", "Please choose the output file!"},
    };
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    // A type is chosen once with a real source, so no row trips the "select a target type" check.
    // Rows then change only the boxes.
    w.TxtIn.setText(lrc);
    w.LblType[2].click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // gone.lrc is never written, so its row reaches the source-existence check with valid
        // numbers.
        w.TxtIn.setText(song(c.source));
        w.TxtOut.setText(c.output ? c.output : song("song.srt"));
        w.TxtLastline.setText(c.lastLine);
        w.TxtFrame.setText(c.frameRate);
        expectError(c.message);
        w.CmdStart.click();
        // No row may produce output, whichever check refused it.
        EXPECT_FALSE(fs::exists(song("song.srt")));
    }
}

TEST_F(FrmConvertTest, UnsupportedSourceIsRefusedAfterTheOverwriteQuestion) {
    FrmConvert &w = open();
    writeBytes(song("notes.doc"), "text");
    writeBytes(song("notes.txt"), "old");
    w.TxtIn.setText(song("notes.doc"));
    // Type 0 gives a .txt name for a .doc source, and that name already exists with "old" in it.
    w.LblType[0].click();
    EXPECT_EQ(w.TxtOut.text(), song("notes.txt"));
    // The overwrite question comes before the source type is judged. Answering Yes still does not
    // replace the old file when the source is refused.
    app.expectMessage("Target File already exits. Overwrite?", Icon::Question, "Overwrite?")
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    expectError("Unsupported source file type!");
    w.CmdStart.click();
    EXPECT_EQ(readBytes(song("notes.txt")), "old");
}

TEST_F(FrmConvertTest, OptionValuesReachTheWrittenTimes) {
    // The last entry shows the last-line duration; a start at 0.999 s shows the frame rate.
    writeBytes(song("edge.lrc"), "[00:00.99]a\r\n");
    const struct {
        const char *lastLine;
        const char *frameRate;
        int type;
        const char *written;
    } cases[] = {
        {"3600", "25", TargetSrt, "1\r\n00:00:00,999 --> 01:00:00,999\r\na\r\n\r\n"},
        {"0", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:00,999\r\na\r\n\r\n"},
        // Exactly the milliseconds typed, though binary floating point has none of these values.
        {"1.005", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:02,004\r\na\r\n\r\n"},
        {"2.01", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:03,009\r\na\r\n\r\n"},
        {"4.007", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:05,006\r\na\r\n\r\n"},
        {"3599.999", "25", TargetSrt, "1\r\n00:00:00,999 --> 01:00:00,998\r\na\r\n\r\n"},
        // A fraction of a millisecond is cut off.
        {"1.0004", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:01,999\r\na\r\n\r\n"},
        {"1.0009999", "25", TargetSrt, "1\r\n00:00:00,999 --> 00:00:01,999\r\na\r\n\r\n"},
        {"0", "30", TargetSrtFrames, "1\r\n00:00:00,29 --> 00:00:00,29\r\na\r\n\r\n"},
        {"0", "25.4", TargetSrtFrames, "1\r\n00:00:00,24 --> 00:00:00,24\r\na\r\n\r\n"},
    };
    FrmConvert &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lastLine) + " s, " + c.frameRate + " fps");
        // The earlier row's output is removed, so no overwrite question appears. convert declares
        // only the success box.
        fs::remove(song("edge.srt"));
        // Cleared so the type click derives edge.srt from edge.lrc. The extensions differ, so no
        // "-new" is added, even for the frame-based SRT type.
        w.TxtOut.setText("");
        w.TxtLastline.setText(c.lastLine);
        w.TxtFrame.setText(c.frameRate);
        convert(w, song("edge.lrc"), c.type);
        EXPECT_EQ(readBytes(song("edge.srt")), c.written);
    }
}

TEST_F(FrmConvertTest, OverwriteNoLeavesBothFilesUntouched) {
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    writeBytes(song("song.srt"), "older subtitle");
    w.TxtIn.setText(lrc);
    w.LblType[2].click();
    app.expectMessage("Target File already exits. Overwrite?", Icon::Question, "Overwrite?")
        .buttons(Buttons::YesNo)
        .answer(Answer::No);
    // Answering No ends Start with no further box: the old subtitle and the source both stay byte
    // for byte.
    w.CmdStart.click();
    EXPECT_EQ(readBytes(song("song.srt")), "older subtitle");
    EXPECT_EQ(readBytes(lrc), fixture("sources/song.lrc"));

    // The second expectation does not restate the buttons and answers Yes, so the conversion runs
    // and replaces the older subtitle.
    app.expectMessage("Target File already exits. Overwrite?", Icon::Question, "Overwrite?")
        .answer(Answer::Yes);
    app.expectMessage("Conversion completed.", Icon::Information, "Info");
    w.CmdStart.click();
    EXPECT_EQ(readBytes(song("song.srt")), fixture("lrc-to/song.srt"));
}

TEST_F(FrmConvertTest, FailuresAreReportedTwiceAndNeverAsSuccess) {
    const struct {
        const char *what;
        const char *source; // its text
        const char *output; // in the folder of songs
        int type;
        const char *message;
    } cases[] = {
        {"reader", "[00:01.00]a\r\n[00:02", "song.srt", TargetSrt, "Unsupported Source LRC File!"},
        {"writer, folder missing", "[00:01.00]a\r\n", "missing/song.krc", TargetKrc,
         "Error writing KRC File!"},
    };
    FrmConvert &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(song("song.lrc"), c.source);
        w.TxtIn.setText(song("song.lrc"));
        w.LblType[c.type].click();
        // Set after the type click, since that click would otherwise derive the output name from
        // the source.
        w.TxtOut.setText(song(c.output));
        expectError(c.message);
        expectError("Conversion failed.");
        w.CmdStart.click();
        EXPECT_FALSE(fs::exists(song(c.output)));
    }
    // The writer did not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(song("missing")));
}

// Where every hidden name beside the target is taken by a file that no save made (here notes of the
// user's), the writer's message says so and names one of them to delete; the notes stay, and once
// that one is gone the conversion succeeds.
TEST_F(FrmConvertTest, AllHiddenNamesTakenNamesAFileToDelete) {
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    // Eight slots, numbered 0 to 7, hold the same user notes, so every hidden name is taken.
    for (int slot = 0; slot < 8; ++slot)
        writeBytes(song(".song.srt.part" + std::to_string(slot)), "notes\r\n");
    w.TxtIn.setText(lrc);
    w.LblType[TargetSrt].click();
    expectError(
        "Error writing SRT File!\rAll eight hidden names that a save of this file gives its "
        "new file are taken. Delete this file, which an earlier save left or another "
        "program made, and save again:\r" +
        song(".song.srt.part0"));
    expectError("Conversion failed.");
    // One Start raises both declared boxes in order. Neither the target nor any note is written
    // over.
    w.CmdStart.click();
    EXPECT_FALSE(fs::exists(song("song.srt")));
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(readBytes(song(".song.srt.part" + std::to_string(slot))), "notes\r\n");

    fs::remove(song(".song.srt.part0"));
    app.expectMessage("Conversion completed.", Icon::Information, "Info");
    w.CmdStart.click();
    EXPECT_EQ(readBytes(song("song.srt")), fixture("lrc-to/song.srt"));
    // After part0 is gone the folder holds song.lrc, song.srt and the seven remaining notes, 2 + 7
    // entries, so the successful save left no hidden file of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(songs), fs::directory_iterator()), 2 + 7);
}

TEST_F(FrmConvertTest, ClipboardGetsTheOutputPathOnlyWhenTheOptionIsOn) {
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    w.TxtIn.setText(lrc);
    w.LblType[2].click();
    // The type click alone copies the derived output path, before any conversion.
    EXPECT_EQ(app.clipboardHistory(), std::vector<std::string>{song("song.srt")});

    writeBytes(song("broken.lrc"), "[00:02");
    w.TxtIn.setText(song("broken.lrc"));
    expectError("Unsupported Source LRC File!");
    expectError("Conversion failed.");
    w.CmdStart.click();
    // A failed conversion adds nothing to the clipboard.
    EXPECT_EQ(app.clipboardHistory().size(), 1u);

    w.TxtIn.setText(lrc);
    app.expectMessage("Conversion completed.", Icon::Information, "Info");
    w.CmdStart.click();
    // A successful conversion copies the same path again, so the history holds it twice.
    EXPECT_EQ(app.clipboardHistory(), std::vector<std::string>(2, song("song.srt")));

    // Once OptB2 is set, neither the following type click nor the successful conversion adds an
    // entry.
    app.form<FrmOptions>().OptB2.setValue(true);
    w.LblType[1].click();
    app.expectMessage("Conversion completed.", Icon::Information, "Info");
    w.CmdStart.click();
    EXPECT_EQ(app.clipboardHistory().size(), 2u);
}

TEST_F(FrmConvertTest, LrcIsWrittenAsEachTargetType) {
    const struct {
        int type;
        const char *output;
    } cases[] = {
        {TargetTxt, "song.txt"},          {TargetLrc, "song-new.lrc"},
        {TargetSrt, "song.srt"},          {TargetSsa, "song.ssa"},
        {TargetKsc, "song.ksc"},          {TargetSnc, "song.snc"},
        {TargetUtf, "song.utf"},          {TargetKrc, "song.krc"},
        {TargetQly, "song.qly"},          {TargetSmiSingle, "song-single.smi"},
        {TargetSmiDual, "song-dual.smi"}, {TargetSrtFrames, "song-frames.srt"},
    };
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        // Preset before the type click. That click keeps this name, and it is the file compared
        // with the fixture of the same name.
        w.TxtOut.setText(song(c.output));
        convert(w, lrc, c.type);
        EXPECT_EQ(readBytes(song(c.output)), fixture(std::string("lrc-to/") + c.output));
    }
}

TEST_F(FrmConvertTest, EachSourceFormatIsReadByItsExtension) {
    const struct {
        const char *source;
        int type;
        const char *output;
        const char *expected;
    } cases[] = {
        {"song.srt", TargetKrc, "song.krc", "from-srt.krc"},
        {"SONG.UTF", TargetLrc, "SONG.lrc", "from-utf.lrc"},
        {"song.ssa", TargetSrt, "song.srt", "from-ssa.srt"},
        {"song.ksc", TargetSrt, "song.srt", "from-ksc.srt"},
        {"song.snc", TargetSrt, "song.srt", "from-snc.srt"},
        {"song.smi", TargetSrt, "song.srt", "from-smi.srt"},
        {"song.krc", TargetLrc, "song.lrc", "from-krc.lrc"},
        {"song.qly", TargetSrt, "song.srt", "from-qly.srt"},
    };
    FrmConvert &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        // Emptying the folder avoids an overwrite question from the previous row's output. source
        // recreates the folder.
        fs::remove_all(songs);
        w.TxtOut.setText("");
        convert(w, source(c.source), c.type);
        // Each derived name drops the source extension and gains the target's. No "-new" is added
        // because no row has the same source and target extension.
        EXPECT_EQ(w.TxtOut.text(), song(c.output));
        EXPECT_EQ(readBytes(song(c.output)), fixture(std::string("expected/") + c.expected));
    }
}

// Files as other subtitle tools write them convert with every caption in place.
TEST_F(FrmConvertTest, FilesOfOtherToolsConvertWithEveryCaption) {
    const struct {
        const char *source;
        std::string text;
        const char *srt;
    } cases[] = {
        {"short-sync.smi",
         "<SAMI>\r\n<HEAD>\r\n<TITLE>Sample</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
         "P { font-family: Arial; }\r\n.ENCC { Name: English; lang: en-US; }\r\n-->\r\n"
         "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<SYNC Start=1000>\r\n<P Class=ENCC>First caption\r\n"
         "<SYNC Start=4000>\r\n<P Class=ENCC>Second caption\r\n<SYNC Start=8000>\r\n"
         "<P Class=ENCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n",
         "1\r\n00:00:01,009 --> 00:00:04,000\r\nFirst caption \r\n\r\n"
         "2\r\n00:00:04,009 --> 00:00:08,000\r\nSecond caption \r\n\r\n"},
        {"two-line.smi",
         "<SAMI>\r\n<BODY>\r\n"
         "<SYNC Start=1000><P Class=KRCC>\xec\xb2\xab \xec\xa4\x84<br>\xeb\x91\x98\xec\xa7\xb8 "
         "\xec\xa4\x84\r\n<SYNC Start=3000><P Class=KRCC>Third\r\n"
         "<SYNC Start=5000><P Class=KRCC>Fourth\r\n<SYNC Start=7000><P Class=KRCC>&nbsp;\r\n"
         "</BODY>\r\n</SAMI>\r\n",
         "1\r\n00:00:01,009 --> 00:00:03,000\r\n\xec\xb2\xab \xec\xa4\x84\r\n"
         "\xeb\x91\x98\xec\xa7\xb8 \xec\xa4\x84 \r\n\r\n"
         "2\r\n00:00:03,009 --> 00:00:05,000\r\nThird \r\n\r\n"
         "3\r\n00:00:05,009 --> 00:00:07,000\r\nFourth \r\n\r\n"},
        {"id-tags.lrc",
         "[ti:Song]\r\n[ar:Singer]\r\n[au:Writer]\r\n[length:02:05]\r\n[re:A lyrics tool]\r\n"
         "[ve:1.0]\r\n[#:a note]\r\n[00:01.00]First line\r\n[00:03.50]Second line\r\n",
         "1\r\n00:00:01,009 --> 00:00:03,500\r\nFirst line\r\n\r\n"
         "2\r\n00:00:03,509 --> 00:00:08,509\r\nSecond line\r\n\r\n"},
        {"empty-cue.srt",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\n\r\n2\r\n00:00:03,000 --> "
         "00:00:04,000\r\n\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\nThird\r\n",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000\r\n\r\n\r\n"
         "3\r\n00:00:05,000 --> 00:00:06,000\r\nThird\r\n\r\n"},
        {"comments.ssa",
         "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\nFormat: Name, Fontname\r\n"
         "Style: Default,Arial\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, "
         "MarginL, MarginR, MarginV, Effect, Text\r\n"
         "Comment: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,A note\r\n"
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,First\r\n"
         "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Disabled\r\n"
         "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Second\r\n\r\n"
         "[Fonts]\r\nfontname: a.ttf\r\nM1!\r\n",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond\r\n\r\n"},
    };
    FrmConvert &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        fs::remove_all(songs);
        w.TxtOut.setText("");
        writeBytes(song(c.source), c.text);
        convert(w, song(c.source), TargetSrt);
        // Reads wherever the type click put the output, so the derived name need not be spelled
        // out per row.
        EXPECT_EQ(readBytes(w.TxtOut.text()), c.srt);
    }

    // A text with the characters of HTML markup comes back from both SMI layouts.
    fs::remove_all(songs);
    writeBytes(song("live.lrc"), "[00:01.00]Rock & Roll <live>\r\n[00:04.00]Next\r\n");
    for (int type : {TargetSmiSingle, TargetSmiDual}) {
        SCOPED_TRACE(type);
        // The SMI name is preset so the round trip back to LRC has a fixed source to read.
        w.TxtOut.setText(song("live.smi"));
        convert(w, song("live.lrc"), type);
        w.TxtOut.setText(song("back.lrc"));
        convert(w, song("live.smi"), TargetLrc);
        EXPECT_EQ(readBytes(song("back.lrc")),
                  type == TargetSmiDual ? "[00:01.00]Rock & Roll <live>\r\n[00:04.00]Next\r\n"
                                        : "[00:01.00]Rock & Roll <live> \r\n");
        // Both files are removed, so the next layout raises no overwrite question.
        fs::remove(song("live.smi"));
        fs::remove(song("back.lrc"));
    }
}

TEST_F(FrmConvertTest, EachConversionStartsFromAnEmptyTable) {
    FrmConvert &w = open();
    convert(w, source("song.lrc"), TargetSrt);
    // Blocks 1 and 3: block 2 is empty, never a line of the LRC read before.
    writeBytes(song("gap.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n"
                                "3\r\n00:00:05,000 --> 00:00:06,000\r\nc\r\n\r\n");
    w.TxtOut.setText("");
    // Same extension as the source, so the output is gap-new.srt. The frame field is the fraction
    // of a second times 25, so whole seconds give 00.
    convert(w, song("gap.srt"), TargetSrtFrames);
    EXPECT_EQ(readBytes(song("gap-new.srt")), "1\r\n00:00:01,00 --> 00:00:02,00\r\na\r\n\r\n"
                                              "2\r\n00:00:00,00 --> 00:00:00,00\r\n\r\n\r\n"
                                              "3\r\n00:00:05,00 --> 00:00:06,00\r\nc\r\n\r\n");
}

TEST_F(FrmConvertTest, HeaderAndOffsetButtonsReachTheConversion) {
    FrmConvert &w = open();
    // Each click toggles the caption between the keep and the remove/ignore wording.
    w.ChkHeader.click();
    EXPECT_EQ(w.ChkHeader.text(), "Remove Header Info");
    w.ChkOffset.click();
    EXPECT_EQ(w.ChkOffset.text(), "Ignore Offset");
    convert(w, source("song.lrc"), TargetLrc);
    // With header removal and offset ignoring on, only the timed lines are written.
    EXPECT_EQ(readBytes(song("song-new.lrc")),
              "[00:01.00]Hello\r\n[00:04.50]It's me\r\n[00:08.20]Two lines\r\n"
              "[00:12.34]It's me\r\n");

    w.ChkHeader.click();
    EXPECT_EQ(w.ChkHeader.text(), "Keep Header Info");
    w.ChkOffset.click();
    EXPECT_EQ(w.ChkOffset.text(), "Keep Offset");
}

TEST_F(FrmConvertTest, SettingsAreStoredAtCloseAndReadAtLoad) {
    FrmConvert &w = open();
    w.TxtLastline.setText("7.5");
    w.TxtFrame.setText("30");
    w.ChkHeader.click();
    // Settings are written when the window closes, here through Exit.
    w.CmdExit.click();
    Services &s = app;
    EXPECT_EQ(readProfile(s, "Convert", "Lastline"), "7.5");
    EXPECT_EQ(readProfile(s, "Convert", "Frame"), "30");
    // The profile strings are compared as text, after one click on the header box and none on the
    // offset box.
    EXPECT_EQ(readProfile(s, "Convert", "KeepHeader"), "2");
    EXPECT_EQ(readProfile(s, "Convert", "KeepOffset"), "1");

    app.find<FrmMain>()->CmdConvert.click();
    FrmConvert &again = *app.find<FrmConvert>();
    EXPECT_EQ(again.TxtLastline.text(), "7.5");
    EXPECT_EQ(again.TxtFrame.text(), "30");
    // After reloading, the header box reads 0 with the removal caption, and the offset box reads
    // 1.
    EXPECT_EQ(again.ChkHeader.value(), 0);
    EXPECT_EQ(again.ChkHeader.text(), "Remove Header Info");
    EXPECT_EQ(again.ChkOffset.value(), 1);

    // A blank box stores nothing: the earlier value stays.
    again.TxtLastline.setText("");
    // Unloading with a blank box leaves the stored "7.5" in place rather than storing an empty
    // value.
    again.unload();
    EXPECT_EQ(readProfile(s, "Convert", "Lastline"), "7.5");

    // A stored duration of 0 is not shown. The box falls back to its default of 5.
    writeProfile(s, "Convert", "Lastline", "0");
    app.find<FrmMain>()->CmdConvert.click();
    EXPECT_EQ(app.find<FrmConvert>()->TxtLastline.text(), "5");
}

TEST_F(FrmConvertTest, SourceChosenInTheOpenDialog) {
    FrmConvert &w = open();
    const std::string lrc = source("song.lrc");
    // The first dialog gets an empty start folder and one combined filter for all nine source
    // extensions, followed by one filter per format.
    app.expectOpen(lrc).title("Open").folder("").filter(
        "All supported files (*.lrc, *.srt, *.ssa, *.smi, *.ksc, *.snc, *.utf, *.krc, *.qly)"
        "|*.lrc;*.srt;*.ssa;*.smi;*.ksc;*.snc;*.utf;*.krc;*.qly"
        "|LRC Lyrics Files (*.lrc)|*.lrc|SRT Subtitle Files (*.srt)|*.srt"
        "|SSA Subtitle Files (*.ssa)|*.ssa|Windows Media Player Subtitle Files (*.smi)|*.smi"
        "|Karaoke Builder Subtitle Files (*.ksc)|*.ksc|SNC Lyrics Files (*.snc)|*.snc"
        "|Ulead Subtitle Files (*.utf)|*.utf|KRC Subtitle Files (*.krc)|*.krc"
        "|QLY Lyrics Files (*.qly)|*.qly");
    w.CmdFile1.click();
    EXPECT_EQ(w.TxtIn.text(), lrc);
    w.LblType[2].click();

    // Another source with a type chosen gets its own output name.
    // The dialog opens where the source in the box is.
    const std::string krc = source("song.krc");
    // The second dialog starts at the path currently in the source box.
    app.expectOpen(krc).folder(lrc);
    w.CmdFile1.click();
    EXPECT_EQ(w.TxtIn.text(), krc);
    // A type is already chosen, so picking a new source rederives the output from it: song.krc
    // gives song.srt.
    EXPECT_EQ(w.TxtOut.text(), song("song.srt"));

    // Cancel leaves the source box as it was.
    app.expectOpen("").cancel();
    w.CmdFile1.click();
    EXPECT_EQ(w.TxtIn.text(), krc);
}

TEST_F(FrmConvertTest, OutputChosenInTheSaveDialog) {
    FrmConvert &w = open();
    // No type yet: the extension chooses it.
    // It opens where the source is while the output box is empty, then where the output is.
    w.TxtIn.setText(source("song.lrc"));
    // With the output box empty, the dialog starts at the source path with no preset name.
    app.expectSave("/b/song.krc").title("Save as").defaultText("").folder(song("song.lrc"));
    w.CmdFile2.click();
    EXPECT_EQ(w.TxtOut.text(), "/b/song.krc");
    // The .krc extension of the chosen name selects its type label, drawn as chosen.
    EXPECT_EQ(w.LblType[7].foreColor(), Orange);
    EXPECT_TRUE(w.LblType[7].font().bold);

    // A type chosen: the name takes its extension, preset from the name chosen before.
    w.LblType[1].click();
    // With a type chosen, the dialog presets the previous name without its extension and starts at
    // the previous output. The typed name /b/out then gets the type's extension, giving
    // /b/out.lrc.
    app.expectSave("/b/out").defaultText("/b/song").folder("/b/song.lrc");
    w.CmdFile2.click();
    EXPECT_EQ(w.TxtOut.text(), "/b/out.lrc");
    w.LblType[11].click();
    app.expectSave("/b/out").defaultText("/b");
    w.CmdFile2.click();
    EXPECT_EQ(w.TxtOut.text(), "/b/out.utf");

    // Cancel keeps the current output name.
    app.expectSave("").cancel();
    w.CmdFile2.click();
    EXPECT_EQ(w.TxtOut.text(), "/b/out.utf");
    app.expectSave("").defaultText("/b");
    w.CmdFile2.click();
}

TEST_F(FrmConvertTest, OutputChosenBeforeTheSource) {
    FrmConvert &w = open();
    app.expectSave("/b/song.srt");
    expectError("Please choose source file first!");
    // The chosen name is kept, but choosing its type needs a source, so the error appears and no
    // label is marked.
    w.CmdFile2.click();
    EXPECT_EQ(w.TxtOut.text(), "/b/song.srt");
    EXPECT_EQ(w.LblType[2].foreColor(), White);
    expectError("Please select a target type!");
    w.CmdStart.click();
}

TEST_F(FrmConvertTest, DroppedFileBecomesTheSource) {
    FrmConvert &w = open();
    w.TxtOut.setText("/b/kept.srt");
    // Only the first dropped file is taken. The caret is placed after its last character, 12 being
    // the length of "/a/first.lrc".
    EXPECT_TRUE(w.TxtIn.dropFiles({"/a/first.lrc", "/a/second.lrc"}));
    EXPECT_EQ(w.TxtIn.text(), "/a/first.lrc");
    EXPECT_EQ(w.TxtIn.selStart(), 12);
    // Dropping changes only the source box. No type is chosen, so the output box keeps its name.
    EXPECT_EQ(w.TxtOut.text(), "/b/kept.srt");
}

TEST_F(FrmConvertTest, NumberBoxesTakeDigitsAndThePointOnly) {
    FrmConvert &w = open();
    for (TextBox *box : {&w.TxtLastline, &w.TxtFrame}) {
        box->setText("");
        // Letters, the minus sign and the space are dropped as typed, leaving "12.5". The values
        // with a minus sign or exponent used elsewhere come only through setText.
        box->type("1a2.-5 e");
        EXPECT_EQ(box->text(), "12.5");
        // Backspace is let through, so the last digit can be erased.
        box->type("\b");
        EXPECT_EQ(box->text(), "12.");
    }
}

TEST_F(FrmConvertTest, TipsFollowThePointerUntilATypeIsChosen) {
    FrmConvert &w = open();
    const std::string intro = w.LblTip.text();
    // Before a type is chosen, hovering or clicking the option controls leaves the intro text.
    w.ChkHeader.mouseMove(10, 10);
    w.TxtFrame.click();
    EXPECT_EQ(w.LblTip.text(), intro);
    // Type labels show their own tip on hover while no type is chosen.
    w.LblType[3].mouseMove(10, 10);
    EXPECT_EQ(w.LblTip.text(),
              "    SSA is subtitle file. It is widely used as subtitle file for movie.");
    w.LblType[9].mouseMove(10, 10);
    EXPECT_EQ(w.LblTip.text(), "\u3000\u3000SMI is Windows Media Player subtitle file. "
                               "Single-line SMI has one line of subtitle.");

    w.TxtIn.setText("/a/x.lrc");
    // Choosing a type shows its tip, and hovering other type labels no longer replaces it.
    w.LblType[5].click();
    EXPECT_EQ(w.LblTip.text(), "    SNC is lyrics file, used in some MP3/MP4 Players.");
    w.LblType[3].mouseMove(10, 10);
    EXPECT_EQ(w.LblTip.text(), "    SNC is lyrics file, used in some MP3/MP4 Players.");
    const struct {
        Control *control;
        bool click;
        const char *tip;
    } optionTips[] = {
        {&w.ChkHeader, false,
         "    If you would like to keep the info like song name, singer, album and editor etc., "
         "check this"},
        {&w.ChkOffset, false,
         "    Offset usually represents the info about the time adjustment for the whole file."},
        {&w.TxtLastline, true,
         "    The time last line lasts, range 0~3600, decimal number is OK. Because LRC file etc. "
         "do not include how long the last line lasts."},
        {&w.TxtFrame, true,
         "    Frame Set, if conversion do not concern SRT file using frame rate, then no need to "
         "set"},
    };
    // Text boxes show their tip when clicked and check boxes when hovered. Each tip replaces the
    // one before it.
    for (const auto &t : optionTips) {
        if (t.click)
            t.control->click();
        else
            t.control->mouseMove(10, 10);
        EXPECT_EQ(w.LblTip.text(), t.tip);
    }
}

// The same link in both conversion windows: one font, one place in its box, one blue, lighter
// where the picture behind it is dark.
TEST_F(FrmConvertTest, SmiOptionsLinkLooksAsInTheBatchWindow) {
    const Label &single = open().LblSmiOptions;
    const Label &batch = app.show<FrmBatchCon>().LblSmiOptions;
    EXPECT_EQ(single.font(), batch.font());
    EXPECT_TRUE(single.font().underline);
    EXPECT_EQ(single.alignment(), batch.alignment());
    EXPECT_EQ(single.alignment(), Alignment::Right);
    for (const Label *link : {&single, &batch}) {
        EXPECT_TRUE(link->transparent());
        const Color c = link->foreColor();
        // Red below green below blue keeps each link a blue.
        EXPECT_LT(redOf(c), greenOf(c));
        EXPECT_LT(greenOf(c), blueOf(c));
    }
    // A larger sum of red and green makes the single window's link the lighter blue of the two.
    EXPECT_GT(redOf(single.foreColor()) + greenOf(single.foreColor()),
              redOf(batch.foreColor()) + greenOf(batch.foreColor()));
}

TEST_F(FrmConvertTest, SmiOptionsOpenBesideTheWindow) {
    FrmConvert &w = open();
    // The settings dialog opens without hiding the convert window.
    w.LblSmiOptions.click();
    FrmSmiSettings *dialog = app.find<FrmSmiSettings>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(dialog->startPosition(), StartPosition::BesideOwner);

    // A colour confirmed with OK is used by the next SMI file, also from a window opened anew.
    app.expectColor(rgb(255, 0, 0));
    dialog->CmdColor1.click();
    dialog->CmdOK.click();
    w.TxtOut.setText(song("red.smi"));
    convert(w, source("song.lrc"), TargetSmiSingle);
    // Pure red appears as #FF0000 in front of the first caption's text.
    EXPECT_NE(readBytes(song("red.smi")).find("<font color=#FF0000>Hello"), std::string::npos);
    w.CmdExit.click();
    app.find<FrmMain>()->CmdConvert.click();
    FrmConvert &again = *app.find<FrmConvert>();
    again.TxtOut.setText(song("again.smi"));
    // song.lrc still holds the fixture written earlier in this test, so it is not copied again.
    // The colour survives closing and reopening the window.
    convert(again, song("song.lrc"), TargetSmiDual);
    EXPECT_NE(readBytes(song("again.smi")).find("<font color=#FF0000>Hello"), std::string::npos);
}

} // namespace
} // namespace sorvanta
