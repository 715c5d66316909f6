#include "common/hotkeys.h"
#include "makers/frm_srt_make_2.h"
#include "support/qt_events.h"
#include "support/qt_windows.h"
#include "x11/other_program.h"
#include "x11/x11_display.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::FolderQtApp;
using testing::OtherProgram;
using testing::runEvents;
using testing::shown;
using testing::waitFor;
using testing::widgetOf;

// Longer than a few polls of the hotkeys.
constexpr int kSomePollsMs = 300;

bool programHasTheFocus() {
    return QGuiApplication::focusWindow() != nullptr;
}

// Gives the focus to the widget, in its window made active as a click on it would.
bool focus(QWidget *widget) {
    widget->window()->activateWindow();
    if (!waitFor([&] { return widget->window()->isActiveWindow(); }))
        return false;
    widget->setFocus();
    return waitFor([&] { return widget->hasFocus(); });
}

// A window that polls the hotkeys every 50 ms, as the makers do, with both buttons always
// enabled, and keeps each mark with the number of the poll that made it.
class FrmPolls : public Form {
public:
    Button CmdStart;
    Button CmdEnd;
    MediaPlayer MediaPlayer1;
    Timer Timer_Hotkey;

    int polls = 0;
    std::vector<std::string> marks;

    FrmPolls() {
        setCaption("Polls - Sorvanta");
        move(0, 0, 7500, 6000);
        CmdStart.setText("Start F9");
        CmdStart.move(150, 150, 2000, 450);
        CmdEnd.setText("End F10");
        CmdEnd.move(2400, 150, 2000, 450);
        MediaPlayer1.move(150, 900, 6000, 4000);
        Timer_Hotkey.setInterval(50);
        Timer_Hotkey.onTimer = [this] {
            ++polls;
            pollHotkeys(
                services(), CmdStart, [this] { mark("F9"); }, CmdEnd, [this] { mark("F10"); });
        };
        onLoad = [this] { Timer_Hotkey.setEnabled(true); };
    }
    void mark(const std::string &key) { marks.push_back(key + "@" + std::to_string(polls)); }
};

// The program with a folder of its own, and another program beside it on the display.
class HotkeysOnX11 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    template <class F> F &show() {
        F &w = app.show<F>();
        EXPECT_TRUE(waitFor([&] { return shown(w); }));
        return w;
    }
    // Gives the focus to the other program's window; false when the program keeps it.
    bool focusOtherProgram() {
        other.takeFocus();
        return waitFor([] { return !programHasTheFocus(); });
    }

    QTemporaryDir folder;
    FolderQtApp app{folder.path().toStdString()};
    OtherProgram other;
};

TEST_F(HotkeysOnX11, SrtMakerMarksWithF9AndF10WhileAnotherProgramHasTheFocus) {
    FrmSrtMake_2 &w = show<FrmSrtMake_2>();
    ASSERT_TRUE(focusOtherProgram());

    // Each key held over a few polls marks; the other program keeps the focus throughout.
    w.TxtStart.setText("");
    w.TxtEnd.setText("");
    other.key(keys::F9, true);
    EXPECT_TRUE(waitFor([&] { return !w.TxtStart.text().empty(); }));
    runEvents(kSomePollsMs);
    other.key(keys::F9, false);
    EXPECT_FALSE(w.CmdLyricOK.enabled());
    other.key(keys::F10, true);
    EXPECT_TRUE(waitFor([&] { return w.CmdLyricOK.enabled(); }));
    other.key(keys::F10, false);
    EXPECT_FALSE(w.TxtEnd.text().empty());
    EXPECT_TRUE(other.hasFocus());

    // The end mark disabled Line Start: F9 held now marks nothing.
    ASSERT_FALSE(w.CmdStart.enabled());
    w.TxtStart.setText("");
    other.key(keys::F9, true);
    runEvents(kSomePollsMs);
    other.key(keys::F9, false);
    EXPECT_EQ(w.TxtStart.text(), "");
    EXPECT_TRUE(other.hasFocus());
}

TEST_F(HotkeysOnX11, TapsBetweenTwoPollsCountOnceWhereverTheFocusIs) {
    FrmPolls &w = show<FrmPolls>();

    // A button, the video area, every widget that shows inside it, and another program's window
    // (none of the program's widgets).
    QWidget *video = widgetOf(w.MediaPlayer1);
    ASSERT_NE(video, nullptr);
    std::vector<QWidget *> targets = {widgetOf(w.CmdStart), video};
    for (QWidget *inside : video->findChildren<QWidget *>()) {
        if (inside->isVisible())
            targets.push_back(inside);
    }
    targets.push_back(nullptr);
    for (QWidget *target : targets) {
        SCOPED_TRACE(target ? target->metaObject()->className() : "another program");
        ASSERT_TRUE(target ? focus(target) : focusOtherProgram());
        for (const std::vector<int> &tapped :
             {std::vector<int>{keys::F9}, std::vector<int>{keys::F9, keys::F10}}) {
            w.marks.clear();
            // No poll runs while the test does not let events run: the taps end before the next.
            for (int key : tapped) {
                other.key(key, true);
                QThread::msleep(10);
                other.key(key, false);
            }
            // Each tap counts once, at the first poll after the program has heard of it: the two
            // at one poll, F9 first, or F10 at a later one where the display was slow to pass
            // its tap on, as a busy machine's can be.
            ASSERT_TRUE(waitFor([&] { return w.marks.size() >= tapped.size(); }));
            const int counted = w.polls;
            ASSERT_TRUE(waitFor([&] { return w.polls > counted + 3; }));
            ASSERT_EQ(w.marks.size(), tapped.size());
            EXPECT_EQ(w.marks[0].substr(0, 3), "F9@");
            if (tapped.size() == 2) {
                ASSERT_EQ(w.marks[1].substr(0, 4), "F10@");
                EXPECT_LE(std::stoi(w.marks[0].substr(3)), std::stoi(w.marks[1].substr(4)));
            }
        }
    }
    w.unload();
}

TEST_F(HotkeysOnX11, AKeyHeldOverFivePollsMarksAtEachOfThem) {
    FrmPolls &w = show<FrmPolls>();

    for (const bool programFocused : {true, false}) {
        SCOPED_TRACE(programFocused ? "the program has the focus" : "another program has it");
        ASSERT_TRUE(programFocused ? focus(widgetOf(w.MediaPlayer1)) : focusOtherProgram());
        runEvents(kSomePollsMs);
        w.marks.clear();
        // Held from just after one poll to just after the fifth after it (or a later one, when
        // the machine is slow to let the test go on).
        other.key(keys::F9, true);
        const int pressedAt = w.polls;
        ASSERT_TRUE(waitFor([&] { return w.polls >= pressedAt + 5; }));
        other.key(keys::F9, false);
        const int releasedAt = w.polls;
        runEvents(kSomePollsMs);
        std::vector<std::string> expected;
        for (int poll = pressedAt + 1; poll <= releasedAt; ++poll)
            expected.push_back("F9@" + std::to_string(poll));
        EXPECT_EQ(w.marks, expected);
    }
    w.unload();
}

TEST_F(HotkeysOnX11, AFunctionKeyMovedToAnotherKeyActsFromThere) {
    ASSERT_TRUE(focusOtherProgram());
    // The mapping as it was is read by now.
    EXPECT_FALSE(app.isKeyDown(keys::F9));
    other.moveKey(keys::F9);
    other.key(keys::F9, true);
    EXPECT_TRUE(waitFor([&] { return app.isKeyDown(keys::F9); }, 5000));
    other.key(keys::F9, false);
    EXPECT_FALSE(app.isKeyDown(keys::F9));
    EXPECT_FALSE(app.isKeyDown(keys::F10));
}

} // namespace
} // namespace sorvanta
