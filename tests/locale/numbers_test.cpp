// Numbers typed into the windows and numbers in files give the same results in a German locale,
// whose numbers have a decimal comma, as in C.
//
// Each session runs once in C and once in de_DE.UTF-8, switched here for its duration, and what it
// leaves (files, texts shown, the player's calls) must be the same to the byte. The test switches
// the locale itself: the test programs without Qt never take the locale of their environment, so a
// run of the suite in a German environment alone would leave these windows in C and catch nothing.

#include "convert/conversion.h"
#include "convert/frm_convert.h"
#include "convert/target_types.h"
#include "display/frm_lrc_show.h"
#include "engine/engine.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "makers/frm_lrc_3.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/scoped_locale.h"
#include "timing/frm_srt_sync.h"
#include "timing/frm_srt_sync_load.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::kGermanLocale;
using testing::kNoGermanLocale;
using testing::readBytes;
using testing::ScopedLocale;
using testing::TestApp;
using testing::writeBytes;
namespace fs = std::filesystem;

// What a user types into a box: the old text selected, the new one typed over it key by key, each
// key through the box's own filter.
void typeOver(TextBox &box, const std::string &text) {
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
    box.type(text);
}

// What a session left, with the program's folder, a fresh one for each session, named alike.
std::string sessionIn(const char *locale, const std::function<std::string(TestApp &)> &session) {
    const ScopedLocale switched(locale);
    TestApp app;
    std::string seen = session(app);
    const std::string folder = app.folder().string();
    for (std::size_t at; (at = seen.find(folder)) != std::string::npos;)
        seen.replace(at, folder.size(), "<folder>");
    return seen;
}

// The main window, then one of its buttons; the window that the button opens.
template <class F> F &openFromMain(TestApp &app, Button FrmMain::*button) {
    writeBytes(app.path("help.chm"), "");
    (app.show<FrmMain>().*button).click();
    F *window = app.find<F>();
    EXPECT_TRUE(window && window->visible());
    return *window;
}

std::string convertWithTypedOptions(TestApp &app) {
    // The SMI options as the font dialog left them, with a size of ten and a half points.
    writeBytes(app.path("user.ini"), "[SMIOptions]\r\nFontSize=10.5\r\n");
    const std::string lrc = app.path("song.lrc");
    writeBytes(lrc, "[ti:Song]\r\n[offset:-250.7]\r\n[00:01.21]one\r\n[00:02.55]two\r\n");
    auto &w = openFromMain<FrmConvert>(app, &FrmMain::CmdConvert);
    typeOver(w.TxtLastline, "1.25");
    typeOver(w.TxtFrame, "24.6");
    std::string seen;
    for (const int type : {TargetSrt, TargetSmiSingle, TargetSrtFrames}) {
        w.TxtIn.setText(lrc);
        w.LblType[type].click();
        const std::string target = app.path("target" + std::to_string(type));
        w.TxtOut.setText(target);
        app.expectMessage("Conversion completed.", Icon::Information, "Info");
        w.CmdStart.click();
        seen += readBytes(target);
    }
    return seen;
}

// Every file the engine reads, written in every target type: the conversion windows' own sources,
// one of each format.
std::string convertEveryFormat(TestApp &app) {
    const fs::path sources =
        fs::path(SORVANTA_TEST_DATA).parent_path().parent_path() / "convert/data/sources";
    Engine engine;
    engine.ProgramFolder = app.folder();
    engine.LastLineMs = 2500;
    engine.KeepHeader = true;
    engine.KeepOffset = true;
    engine.ErrHandler = [] {};
    std::vector<fs::path> files{fs::directory_iterator(sources), fs::directory_iterator()};
    std::sort(files.begin(), files.end());
    std::string seen;
    for (const fs::path &source : files)
        for (int type = 0; type < TargetTypeCount; ++type) {
            const std::string target = app.path("target");
            fs::remove(target);
            const ConversionResult result = convert(engine, source.string(), type, target);
            seen += source.filename().string() + " to " + std::to_string(type) + ": " +
                    std::to_string(static_cast<int>(result)) + " " + engine.Message + "\n" +
                    readBytes(target);
        }
    return seen;
}

std::string lrcMakerOffset(TestApp &app) {
    writeBytes(app.path("help.chm"), "");
    app.show<FrmMain>().hide(); // a tool is open
    writeBytes(app.path("makelrc2.tmp"), " 0 \r\n 1 \r\n 50 \r\nHello\r\n");
    auto &w = app.show<FrmLrc_3>();
    typeOver(w.Txt5, "-1.5");
    const std::string lrc = app.path("song.lrc");
    app.expectSave(lrc);
    app.expectMessage("LRC File Made Successfully!", Icon::Information);
    w.CmdFinish.click();
    return readBytes(lrc);
}

std::string lyricsDelayAndJump(TestApp &app) {
    auto &w = openFromMain<FrmLrcShow>(app, &FrmMain::CmdLrcShow);
    const std::string lrc = app.path("song.lrc");
    writeBytes(lrc, "[00:01.00]a\r\n[00:12.50]b\r\n[00:20.00]c\r\n");
    app.expectOpen(lrc);
    w.CmdOpenLrc.click();
    app.expectInput("Please input the delay (0-1000sec), lyrics will start to show after that. "
                    "(used to refer lyrics when recording your album)")
        .answer("1.5");
    const long long clicked = app.now();
    w.CmdStart.click();
    std::string seen = "lines after " + std::to_string(app.now() - clicked) + " ms\n";
    app.expectInput("Please input the time to jump to in sec", "Jump to ..").answer("12.5");
    w.CmdJump.click();
    seen += w.LblNow.text() + " " + w.Label2.text() + "\n";
    app.advance(250);
    return seen + w.LblNow.text() + " " + w.Label2.text();
}

// Intervals and limits with a fraction are refused, as they are in C; a whole one divides.
std::string lrcToolsNumbers(TestApp &app) {
    const std::string lrc = app.path("song.lrc");
    writeBytes(lrc, "[00:01.25]abcdefghijklmnop\r\n[00:03.50]qrstuvwxyz\r\n[02:40.75]late\r\n");
    auto &split = openFromMain<FrmLrcSplit>(app, &FrmMain::CmdLrcSplit);
    split.Text1.setText(lrc);
    typeOver(split.TxtLength, "7.5");
    app.expectMessage("Error parameter, please input the right one", Icon::Exclamation);
    split.CmdStart.click();
    typeOver(split.TxtLength, "8");
    split.CmdStart.click();
    std::string seen = readBytes(app.path("song-new.lrc"));
    split.CmdExit.click();

    auto &divide = openFromMain<FrmLrcDivide>(app, &FrmMain::CmdLrcDivide);
    divide.Text1.setText(lrc);
    divide.TxtNamePrefix.setText("part");
    divide.TxtSavePath.setText(app.folder().string() + "/");
    typeOver(divide.TxtMin, "2");
    typeOver(divide.TxtSec, "7.5");
    app.expectMessage("Please input the right interval!", Icon::Exclamation);
    divide.CmdStart.click();
    typeOver(divide.TxtSec, "30");
    app.expectMessage("Division completed!", Icon::Information);
    divide.CmdStart.click();
    return seen + readBytes(app.path("part1.lrc")) + readBytes(app.path("part2.lrc"));
}

// Times stepped by fractions of a second, rates, a jump, and the subtitle saved.
std::string timingSteps(TestApp &app) {
    const std::string movie = app.path("movie.avi");
    writeBytes(movie, "video");
    app.setMediaDuration(movie, 120);
    const std::string subtitle = app.path("song.srt");
    writeBytes(subtitle, "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n"
                         "2\r\n00:00:03,250 --> 00:00:05,000\r\nWorld\r\n\r\n");
    const std::string target = app.path("timed.srt");
    auto &setUp = openFromMain<FrmSrtSync_load>(app, &FrmMain::CmdSrtSync);
    setUp.TxtFile.setText(movie);
    setUp.TxtFileSrt.setText(subtitle);
    setUp.TxtSave.setText(target);
    setUp.CmdNext.click();
    FrmSrtSync &w = *app.find<FrmSrtSync>();
    w.CmdForward12.click(); // +0.05 s
    w.CmdBack23.click();    // -0.1 s
    w.CmdSpeed06.click();
    app.advance(500);
    std::string seen = w.TxtStart.text() + " " + w.TxtEnd.text() + " " + w.LblTime.text() + "\n";
    app.expectInput("Please input the number of subtitle to jump to (1-2)", "Jump to")
        .answer("2.5");
    w.CmdJump.click();
    w.CmdForward14.click(); // +0.5 s
    seen += w.TxtStart.text() + " " + w.TxtEnd.text() + "\n";
    for (const std::string &call : app.media(w.MediaPlayer1).calls())
        seen += call + "\n";
    app.expectMessage("SRT File Saved!\r" + target, Icon::Information);
    w.CmdFinish.click();
    return seen + readBytes(target);
}

TEST(NumbersInAGermanLocale, AreReadAndWrittenAsInC) {
    const struct {
        const char *what;
        std::function<std::string(TestApp &)> session;
        // What shows that the numbers typed or read took effect.
        std::vector<std::string> shows;
    } cases[] = {
        {"last-line length, frame rate and offset of a conversion",
         convertWithTypedOptions,
         {"00:00:02,308 --> 00:00:03,558", "font-size: 10.5pt", "00:00:00,24 -->"}},
        {"every format read and written", convertEveryFormat, {"00:00:12,849 --> 00:00:15,349"}},
        {"offset of LRC Maker Mode 1", lrcMakerOffset, {"[offset:-1.5]"}},
        {"seconds of the lyrics display's delay and jump",
         lyricsDelayAndJump,
         {"lines after 2500 ms\n00:12.50 b"}},
        {"length and interval of the LRC tools",
         lrcToolsNumbers,
         {"[00:02.37]ijklmnop", "[00:10.75]late"}},
        {"steps, rate and jump of subtitle timing",
         timingSteps,
         {"rate 0.6", "00:00:01,050 --> 00:00:02,400", "00:00:03.750"}},
    };
    {
        const ScopedLocale german(kGermanLocale);
        if (!german.switched())
            GTEST_SKIP() << kNoGermanLocale;
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string inC = sessionIn("C", c.session);
        EXPECT_EQ(sessionIn(kGermanLocale, c.session), inC);
        for (const std::string &shown : c.shows)
            EXPECT_THAT(inC, ::testing::HasSubstr(shown));
    }
}

} // namespace
} // namespace sorvanta
