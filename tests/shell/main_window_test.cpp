/*
 * Tests of the headless main window: where the tool buttons and the bottom row sit, how a tool
 * window takes the main window's place and hands it back, how Options, About and Help open, and
 * how closing ends the program. Most tests use the MainWindow fixture, which puts help.chm in the
 * program folder and shows FrmMain. Some tests compare form addresses, and this shows that
 * app.form<T>() returns the loaded instance rather than a new one.
 */
#include "engine/program.h"
#include "options/frm_music.h"
#include "options/frm_options.h"
#include "shell/frm_about.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gmock/gmock.h>

#include <map>

namespace sorvanta {
namespace {

using ::testing::ElementsAre;
using testing::HeadlessTest;
using testing::writeBytes;

class MainWindow : public HeadlessTest {
protected:
    // Help passes this file to the desktop viewer, and HelpOpensTheHelpFileWithTheDesktopViewer
    // checks that exact path.
    void SetUp() override { writeBytes(app.folder() / "help.chm", "help"); }
    FrmMain &main() { return app.show<FrmMain>(); }
};

// Each tool button with its caption in its row and column: one size for all, three columns, five
// rows.
TEST_F(MainWindow, ToolButtonsSitInTheirRowsAndColumns) {
    FrmMain &w = main();
    // A pointer to member lets one table cover each tool button; row and column are 1-based grid
    // positions, not pixels.
    struct Place {
        Button FrmMain::*button;
        const char *caption;
        int row, column;
    } places[] = {
        {&FrmMain::CmdConvert, "Single File Convert", 1, 1},
        {&FrmMain::CmdBatch, "Batch Convert", 1, 2},
        {&FrmMain::CmdLrcMode1, "LRC Maker1", 2, 1},
        {&FrmMain::CmdLrcMode2, "LRC Maker2", 2, 2},
        {&FrmMain::CmdSrtSync, "Subtitle Timing", 2, 3},
        {&FrmMain::CmdSrtMode1, "SRT Maker1", 3, 1},
        {&FrmMain::CmdSrtMode2, "SRT Maker2", 3, 2},
        {&FrmMain::CmdSrtLoad, "Load from checkpoint", 3, 3},
        {&FrmMain::CmdLrcDivide, "LRC Divide", 4, 1},
        {&FrmMain::CmdLrcAdjust, "LRC 2-1", 4, 2},
        {&FrmMain::CmdLrcSplit, "LRC 1-2", 4, 3},
        {&FrmMain::CmdMultiLrc, "LRC Combine", 5, 1},
        {&FrmMain::CmdLrcShow, "LRC Show", 5, 2},
    };
    // CmdConvert, at row 1 and column 1, sets the size that every tool button must match.
    const Button &first = w.CmdConvert;
    std::map<int, int> rowTop, columnLeft;
    for (const Place &p : places) {
        const Button &b = w.*p.button;
        SCOPED_TRACE(p.caption);
        EXPECT_EQ(b.text(), p.caption);
        EXPECT_EQ(b.width(), first.width());
        EXPECT_EQ(b.height(), first.height());
        // emplace keeps the top of the first button seen in a row and returns it for later ones.
        // For example, CmdConvert stores row 1's top, then CmdBatch's emplace finds that entry and
        // must equal it.
        EXPECT_EQ(rowTop.emplace(p.row, b.top()).first->second, b.top());
        EXPECT_EQ(columnLeft.emplace(p.column, b.left()).first->second, b.left());
        EXPECT_TRUE(b.visible() && b.enabled());
        EXPECT_EQ(b.font().name, "Times New Roman");
        EXPECT_EQ(b.font().size, 10.5);
    }
    // Each row must start below the bottom of the row above. This runs i from 1 to 4, so it
    // compares rows 1 to 5 pairwise.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(rowTop[i + 1], rowTop[i] + first.height());
    // Same check for the three columns: a gap wider than a button lies between their left edges.
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(columnLeft[i + 1], columnLeft[i] + first.width());

    // The bottom row: smaller buttons below the tools, Exit at the right, the version at the left.
    const std::pair<const Button *, const char *> bottom[] = {{&w.CmdOptions, "Options"},
                                                              {&w.CmdAbout, "About"},
                                                              {&w.CmdHelp, "Help"},
                                                              {&w.CmdExit, "Exit"}};
    // Each bottom button is smaller in area than a tool button and lies below row 5. Its right
    // edge reaches no further than Exit's right edge or the right edge of column 3.
    for (auto [b, caption] : bottom) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(b->text(), caption);
        EXPECT_LT(b->width() * b->height(), first.width() * first.height());
        EXPECT_GT(b->top(), rowTop[5] + first.height());
        EXPECT_LE(b->left() + b->width(), w.CmdExit.left() + w.CmdExit.width());
        EXPECT_LE(b->left() + b->width(), columnLeft[3] + first.width());
    }
    // The version label ends before Options, so it is the leftmost thing on the bottom row.
    EXPECT_LT(w.LblReg.left() + w.LblReg.width(), w.CmdOptions.left());
    EXPECT_EQ(w.LblReg.text(), "Ver:" + std::string(Version));
    // The status box starts hidden, with the text "none".
    EXPECT_FALSE(w.TxtStatus.visible());
    EXPECT_EQ(w.TxtStatus.text(), "none");
}

// Tool windows as they are built: every way out of one shows the main window again.
class FrmTool : public Form {
public:
    FrmTool() {
        // The unload handler asks the app for FrmMain, so the window that comes back is the loaded
        // one, not a new one.
        onUnload = [this] { app().form<FrmMain>().show(); };
    }
};

// A tool that gives up while it loads, as on an error that closes it.
class FrmGivingUpTool : public FrmTool {
public:
    FrmGivingUpTool() {
        // Unloading from onLoad still runs FrmTool's onUnload, and that shows the main window
        // again.
        onLoad = [this] { unload(); };
    }
};

// The status text set before the tool opens must survive. This shows the main window was only
// hidden and shown, not reloaded.
TEST_F(MainWindow, AToolTakesItsPlaceAndLeavingItBringsItBackAsItWas) {
    FrmMain &w = main();
    w.TxtStatus.setText("2");
    w.showTool<FrmTool>();
    EXPECT_FALSE(w.visible());
    EXPECT_TRUE(app.form<FrmTool>().visible());
    app.form<FrmTool>().unload();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(&app.form<FrmMain>(), &w);
    EXPECT_EQ(w.TxtStatus.text(), "2");

    // A tool that quits while loading must leave the main window visible and itself unloaded.
    w.showTool<FrmGivingUpTool>();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(app.isLoaded<FrmGivingUpTool>());
}

TEST_F(MainWindow, OptionsAndAboutOpenBesideIt) {
    FrmMain &w = main();
    EXPECT_TRUE(w.CmdOptions.click());
    EXPECT_TRUE(app.form<FrmOptions>().visible());
    EXPECT_TRUE(w.CmdAbout.click());
    EXPECT_TRUE(app.form<FrmAbout>().visible());
    EXPECT_TRUE(w.visible());
    // And the main window stays usable meanwhile.
    EXPECT_TRUE(w.CmdHelp.click());
}

TEST_F(MainWindow, HelpOpensTheHelpFileWithTheDesktopViewer) {
    FrmMain &w = main();
    w.CmdHelp.click();
    // Exactly one launch: xdg-open with the full path of help.chm as its only argument.
    ASSERT_EQ(app.startedPrograms().size(), 1u);
    EXPECT_EQ(app.startedPrograms()[0].program, "xdg-open");
    EXPECT_THAT(app.startedPrograms()[0].arguments, ElementsAre(app.path("help.chm")));
}

TEST_F(MainWindow, HelpThatCannotStartSaysNothing) {
    FrmMain &w = main();
    // Make the launch fail. TestApp fails the test on any dialog it did not expect, so this also
    // checks that no error box appears.
    app.setStartProgramFails(true);
    EXPECT_TRUE(w.CmdHelp.click());
    EXPECT_TRUE(w.visible());
}

// Closing the main window ends the program at once: the options being changed are not stored
// and no other window gets to run its closing code.
TEST(MainWindowClose, EndsTheProgramWithoutAnyOtherWindowClosing) {
    // The same checks run twice: once through the Exit button and once by unloading the window, as
    // the close box does.
    for (const bool byExit : {false, true}) {
        SCOPED_TRACE(byExit ? "Exit" : "close box");
        testing::TestApp app;
        writeBytes(app.folder() / "help.chm", "help");
        app.setMediaDuration("/music/theme.ogg", 60);
        // A first Options round stores a music file with OK, so user.ini already holds settings
        // before the main window shows.
        FrmOptions &options = app.show<FrmOptions>();
        options.TxtMusic.setText("/music/theme.ogg");
        options.CmdOK.click();
        FrmMain &w = app.show<FrmMain>();
        // A second Options window is left open with changes that are never confirmed.
        FrmOptions &open = app.show<FrmOptions>();
        open.OptA2.click();
        open.TxtOutPath.setText("/elsewhere/");
        // Snapshot of user.ini taken before closing. The unconfirmed changes must not reach it.
        const std::string stored = testing::readBytes(app.folder() / "user.ini");
        bool otherUnloads = false;
        // These hooks catch any other window running its unload code during the close.
        open.onUnload = [&] { otherUnloads = true; };
        app.form<FrmMusic>().onUnload = [&] { otherUnloads = true; };

        if (byExit)
            w.CmdExit.click();
        else
            w.unload();
        // The program has ended, no form is left loaded, no other unload ran and user.ini is
        // byte-for-byte unchanged.
        EXPECT_TRUE(app.programEnded());
        EXPECT_TRUE(app.forms().empty());
        EXPECT_FALSE(otherUnloads);
        EXPECT_EQ(testing::readBytes(app.folder() / "user.ini"), stored);
    }
}

TEST_F(MainWindow, AboutShowsTheVersionAndOpensTheWebSite) {
    main().CmdAbout.click();
    FrmAbout &about = app.form<FrmAbout>();
    EXPECT_EQ(about.caption(), "About Sorvanta");
    EXPECT_EQ(about.LblTitle.text(), "Sorvanta 3.1.3100");
    // The website label only has to contain WebAddress somewhere; clicking it must open that exact
    // address.
    EXPECT_NE(about.LblWebsite.text().find(WebAddress), std::string::npos);
    EXPECT_TRUE(about.LblWebsite.click());
    EXPECT_THAT(app.openedAddresses(), ElementsAre(std::string(WebAddress)));
    EXPECT_TRUE(about.CmdOK.click());
    EXPECT_FALSE(app.isLoaded<FrmAbout>());
    EXPECT_TRUE(app.form<FrmMain>().visible());

    // Escape closes it as OK does.
    main().CmdAbout.click();
    // pressEscape returns true when the window takes the key, here closing About just as OK did.
    EXPECT_TRUE(app.form<FrmAbout>().pressEscape());
    EXPECT_FALSE(app.isLoaded<FrmAbout>());
    // A window without a Cancel button takes no Escape.
    EXPECT_FALSE(main().pressEscape());
    EXPECT_TRUE(app.form<FrmMain>().visible());
}

} // namespace
} // namespace sorvanta
