/*
 * Tests the form model through a headless test app, using a sample form whose event handlers
 * append to its log. Each test drives controls, the form or the app, then compares that log or the
 * controls' state with what the model should do. The tests cover design order of controls, the
 * load, resize and activate sequence, and click rules for check boxes, option buttons and control
 * arrays. They also cover which user actions reach a control, key filtering while typing,
 * character-based text positions and list index tracking. The unload path is checked through a
 * cancelled close, destruction deferred past a running handler, and ending the program.
 */
#include "support/headless_app.h"

#include <gmock/gmock.h>

namespace sorvanta {
namespace {

using ::testing::ElementsAre;
using testing::TestApp;

// Every handler writes to log, so a test reads the order of events from it; refuseClose decides
// the answer to QueryUnload, and destroyed, when a test sets it, is flagged by the destructor.
class FrmSample : public Form {
public:
    FrmSample() {
        // The 6000 width is what the Resize test checks against clientWidth less the headless
        // frame width.
        move(0, 0, 6000, 4000);
        ChkHeader.setGraphical(true);
        // Two groups, so setting a button clears the others of its own group only.
        OptA1.setGroup(1);
        OptA2.setGroup(1);
        OptB1.setGroup(2);
        OptB2.setGroup(2);
        onLoad = [this] { log.push_back("Load"); };
        onActivate = [this] { log.push_back("Activate"); };
        onResize = [this] { log.push_back("Resize"); };
        onQueryUnload = [this](bool &cancel) {
            log.push_back("QueryUnload");
            // Copying refuseClose into cancel is what makes unload() return false while a test
            // sets refuseClose to true.
            cancel = refuseClose;
        };
        onUnload = [this] { log.push_back("Unload"); };
        ChkHeader.onClick = [this] {
            log.push_back("ChkHeader " + std::to_string(ChkHeader.value()));
        };
        for (int i = 0; i < 3; ++i)
            LblType[i].onClick = [this, i] { log.push_back("LblType " + std::to_string(i)); };
        OptA1.onClick = [this] { log.push_back("OptA1"); };
        OptA2.onClick = [this] { log.push_back("OptA2"); };
        TxtIn.onChange = [this] { log.push_back("Change " + TxtIn.text()); };
        TxtFrame.onKeyPress = [](int &key) {
            // Setting the key to 0 discards it: any key but a digit, Backspace or '.' is dropped,
            // so typing "2a5.x" leaves "25.".
            if (!(key >= '0' && key <= '9') && key != keys::Backspace && key != '.')
                key = 0;
        };
        TxtLyric.setMultiLine(true);
        TxtLyric.onKeyPress = [](int &key) {
            // LineFeed is turned into Enter, so both "\n" and "\r" typed into this multi-line box
            // become a "\r\n" line break.
            if (key == keys::LineFeed)
                key = keys::Enter;
        };
        CmdExit.onClick = [this] {
            unload();
            // Logged after unload() to show that the handler runs on once the form has unloaded.
            log.push_back("after unload");
        };
    }
    ~FrmSample() override {
        // Written only when a test has pointed destroyed at its own flag.
        if (destroyed)
            *destroyed = true;
    }

    // Declaration order is the design order that controls() keeps: the three labels at 0 to 2,
    // TxtIn at 3 and CmdExit last.
    Label LblType[3];
    TextBox TxtIn, TxtFrame, TxtLyric;
    CheckBox ChkHeader;
    OptionButton OptA1, OptA2, OptB1, OptB2;
    ListBox ListIn;
    Button CmdExit;

    std::vector<std::string> log;
    bool refuseClose = false;
    bool *destroyed = nullptr;
};

class FrmOther : public Form {
public:
    FrmOther() {
        // The handler increments through unloads, so a test sets that pointer before this form can
        // unload.
        onUnload = [this] { ++*unloads; };
    }
    int *unloads = nullptr;
};

TEST(FormModel, ControlsAreKeptInDesignOrderAndTheFormKnowsItsName) {
    TestApp app;
    auto &w = app.form<FrmSample>();
    EXPECT_EQ(w.name(), "FrmSample");
    // 13 counts three labels, three text boxes, one check box, four option buttons, one list box
    // and one button.
    ASSERT_EQ(w.controls().size(), 13u);
    EXPECT_EQ(w.controls()[0], &w.LblType[0]);
    EXPECT_EQ(w.controls()[2], &w.LblType[2]);
    EXPECT_EQ(w.controls()[3], &w.TxtIn);
    EXPECT_EQ(w.controls()[12], &w.CmdExit);
    for (Control *c : w.controls())
        EXPECT_EQ(c->form(), &w);
}

TEST(FormModel, RegistryLoadsOnFirstUseAndShowRaisesResizeOnceThenActivate) {
    TestApp app;
    EXPECT_FALSE(app.isLoaded<FrmSample>());
    auto &w = app.form<FrmSample>();
    EXPECT_EQ(&app.form<FrmSample>(), &w);
    EXPECT_FALSE(w.visible());
    w.show();
    w.hide();
    w.show();
    // Load comes from the first form() call, Resize only from the first show, and Activate from
    // each show, so show, hide, show gives two Activates but one Resize.
    EXPECT_THAT(w.log, ElementsAre("Load", "Resize", "Activate", "Activate"));
    EXPECT_EQ(w.clientWidth(), 6000 - Headless::kFrameWidth);
}

TEST(FormModel, SettingACheckBoxValueFromCodeRaisesClickOnlyWhenItChanges) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.log.clear();
    w.ChkHeader.setValue(1);
    w.ChkHeader.setValue(1);
    // The second setValue(1) raises nothing since the value is unchanged; click() on the checked
    // box turns it to 0 and raises Click with the new value.
    w.ChkHeader.click();
    EXPECT_THAT(w.log, ElementsAre("ChkHeader 1", "ChkHeader 0"));
}

TEST(FormModel, OptionButtonsOfOneGroupExcludeEachOtherOnly) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.OptB1.setValue(true);
    w.OptA1.setValue(true);
    w.log.clear();
    // Clicking OptA2 clears OptA1 of group 1 while OptB1 of group 2 stays set; clicking it again
    // while already set still raises Click.
    w.OptA2.click();
    EXPECT_FALSE(w.OptA1.value());
    EXPECT_TRUE(w.OptA2.value());
    EXPECT_TRUE(w.OptB1.value());
    w.OptA2.click();
    EXPECT_THAT(w.log, ElementsAre("OptA2", "OptA2"));
}

TEST(FormModel, ControlArrayElementsKeepTheirOwnHandlers) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.log.clear();
    w.LblType[2].click();
    w.LblType[0].click();
    EXPECT_THAT(w.log, ElementsAre("LblType 2", "LblType 0"));
}

TEST(FormModel, UserActionsReachOnlyEnabledVisibleControlsOfAVisibleForm) {
    TestApp app;
    auto &w = app.form<FrmSample>();
    EXPECT_FALSE(w.LblType[0].click()); // form hidden
    w.show();
    w.log.clear();
    w.LblType[0].setEnabled(false);
    w.LblType[1].setVisible(false);
    // click() returns whether the action reached the control: a disabled or hidden control gets
    // nothing, and its handler does not run.
    EXPECT_FALSE(w.LblType[0].click());
    EXPECT_FALSE(w.LblType[1].click());
    EXPECT_TRUE(w.LblType[2].click());
    EXPECT_THAT(w.log, ElementsAre("LblType 2"));
}

TEST(FormModel, TypingPassesKeyPressWhichMayDiscardOrChangeTheKey) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    // 'a' and 'x' are discarded, then the two backspaces remove '.' and '5', leaving "2".
    w.TxtFrame.type("2a5.x");
    EXPECT_EQ(w.TxtFrame.text(), "25.");
    w.TxtFrame.type("\b\b");
    EXPECT_EQ(w.TxtFrame.text(), "2");

    w.TxtLyric.type("one\ntwo\rthree");
    EXPECT_EQ(w.TxtLyric.text(), "one\r\ntwo\r\nthree");
    w.TxtIn.type("a\rb");
    EXPECT_EQ(w.TxtIn.text(), "ab"); // Enter breaks no line in a single-line box
}

TEST(FormModel, TextBoxPositionsCountCharactersNotBytes) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.TxtIn.setText("héllo");
    w.log.clear();
    EXPECT_EQ(w.TxtIn.selStart(), 0);
    // Positions count characters: caret 2 in "héllo" falls after the two-byte "é", so "X" lands
    // there and the caret moves to 3.
    w.TxtIn.setSelStart(2);
    w.TxtIn.type("X");
    EXPECT_EQ(w.TxtIn.text(), "héXllo");
    EXPECT_EQ(w.TxtIn.selStart(), 3);
    w.TxtIn.setSelStart(1);
    w.TxtIn.setSelLength(1);
    EXPECT_EQ(w.TxtIn.selText(), "é");
    // Backspace with a selection deletes the selected "é" only.
    w.TxtIn.type("\b");
    EXPECT_EQ(w.TxtIn.text(), "hXllo");
    // A start past the end is clamped to the text length, 5.
    w.TxtIn.setSelStart(99);
    EXPECT_EQ(w.TxtIn.selStart(), 5);
    // A caret that a view reports past the end stays at the end.
    w.TxtIn.editedByView("hXllo!", 9);
    // The caret stays at 6, the end of "hXllo!", so a selection length of 2 is clamped to 0.
    w.TxtIn.setSelLength(2);
    EXPECT_EQ(w.TxtIn.selStart(), 6);
    EXPECT_EQ(w.TxtIn.selLength(), 0);
    // Each change by typing or by the view raises Change once; the setText before log.clear() is
    // not in the log.
    EXPECT_THAT(w.log, ElementsAre("Change héXllo", "Change hXllo", "Change hXllo!"));
}

TEST(FormModel, SettingTheSameTextRaisesNoChange) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.TxtIn.setText("a");
    // Setting the same text again raises no second Change.
    w.TxtIn.setText("a");
    EXPECT_THAT(w.log, ElementsAre("Load", "Resize", "Activate", "Change a"));
}

TEST(FormModel, ListIndexFollowsItsItemWhenOthersComeAndGo) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    for (const char *s : {"a", "b", "c"})
        w.ListIn.addItem(s);
    w.ListIn.select(1);
    // Inserting at 0 moves the selected "b" from 1 to 2; removing index 0 brings it back to 1, and
    // removing index 1 removes "b" itself, leaving no selection.
    w.ListIn.addItem("first", 0);
    EXPECT_EQ(w.ListIn.listIndex(), 2);
    w.ListIn.removeItem(0);
    EXPECT_EQ(w.ListIn.listIndex(), 1);
    w.ListIn.removeItem(1);
    EXPECT_EQ(w.ListIn.listIndex(), -1);
    EXPECT_THAT(w.ListIn.items(), ElementsAre("a", "c"));
    EXPECT_EQ(w.ListIn.selCount(), 0);
}

TEST(FormModel, QueryUnloadCanCancelTheClose) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    w.refuseClose = true;
    // A cancelled close returns false, leaves the form loaded and visible, and raises no Unload,
    // so QueryUnload stays the last entry.
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.log.back(), "QueryUnload");
}

TEST(FormModel, FormUnloadedInsideItsHandlerIsDestroyedAfterTheHandlerReturns) {
    TestApp app;
    bool destroyed = false;
    auto &w = app.show<FrmSample>();
    w.destroyed = &destroyed;
    // Inside the handler the form has unloaded but its flag is still false: destruction waits
    // until the click handler has returned.
    w.CmdExit.onClick = [&] {
        w.unload();
        EXPECT_FALSE(destroyed);
        w.log.push_back("still here");
    };
    w.CmdExit.click();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(app.isLoaded<FrmSample>());

    // form() after destruction builds a new instance, whose log holds only its own Load.
    auto &again = app.form<FrmSample>();
    EXPECT_THAT(again.log, ElementsAre("Load")); // a fresh instance
}

TEST(FormModel, EndingTheProgramRunsNoOtherWindowsUnload) {
    TestApp app;
    int unloads = 0;
    app.form<FrmOther>().unloads = &unloads;
    auto &w = app.show<FrmSample>();
    // Ending the program from inside Unload skips the Unload of FrmOther, loaded but never shown,
    // and leaves the app with no forms.
    w.onUnload = [&] { app.end(); };
    w.unload();
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(app.programEnded());
    EXPECT_TRUE(app.forms().empty());
}

TEST(FormModel, BoxesWithoutTitleShowTheProgramsTitle) {
    TestApp app;
    auto &w = app.show<FrmSample>();
    app.expectMessage("Saved.", Icon::Information);
    // Expectations are matched in the order the boxes are shown; the first has no buttons or
    // answer given and answers Ok.
    app.expectMessage("Sure?", Icon::Question, "Exit").buttons(Buttons::YesNo).answer(Answer::No);
    app.expectInput("Delay?").answer("12");
    EXPECT_EQ(w.msgBox("Saved.", Icon::Information), Answer::Ok);
    EXPECT_EQ(w.msgBox("Sure?", Icon::Question, Buttons::YesNo, "Exit"), Answer::No);
    EXPECT_EQ(w.inputBox("Delay?"), "12");
    // The input box was given no title, so the dialog shows the program's title.
    EXPECT_EQ(app.dialogs().back().title, "Sorvanta");
}

} // namespace
} // namespace sorvanta
