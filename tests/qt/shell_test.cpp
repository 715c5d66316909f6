/*
 * Tests the whole shell on the Qt backend: start-up through the splash to the main window, the
 * main window's buttons, and opening and closing Options and About by click and by key. ShellApp
 * gives the program a temporary folder that holds a help file, plus a hook that runs after each
 * pass of events. The first test uses that hook to measure the splash while it is still loaded.
 * Each test ends by unloading the main window, and the first also checks that the app then counts
 * as ended.
 */
#include "common/pictures.h"
#include "options/frm_options.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_about.h"
#include "shell/frm_main.h"
#include "shell/frm_start.h"
#include "support/qt_app.h"

#include <QKeyEvent>
#include <QPushButton>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace sorvanta {
namespace {

using ::testing::IsSupersetOf;

// The real program on Qt, its folder a temporary one that holds a help file, so that start-up
// raises no box.
class ShellApp : public QtBackend, public App {
public:
    // The App is handed this object as its Services, so the overrides below are what the program
    // calls for its folder and for event passes.
    ShellApp() : App(static_cast<Services &>(*this)) {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("sorvanta-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The temporary stream writes and closes the file within this statement, before any form
        // can look for it.
        std::ofstream(folder_ / "help.chm") << "help";
    }
    ~ShellApp() override {
        // The error_code overload reports failure instead of throwing, so cleanup cannot throw out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string programFolder() override { return folder_.string(); }
    void doEvents() override {
        // The backend's own events run first, then the optional hook, so the hook sees the windows
        // as those events left them.
        QtBackend::doEvents();
        if (afterEvents)
            afterEvents();
    }
    // Runs each time the program lets events run, as start-up does while the splash is up.
    std::function<void()> afterEvents;

private:
    std::filesystem::path folder_;
};

QWidget *windowOf(const Form &form) {
    return QtBackend::windowOf(&form);
}

// Matches the caption exactly and returns the first such button, or null if there is none; callers
// assert non-null before clicking.
QPushButton *button(const Form &form, const QString &caption) {
    for (QPushButton *b : windowOf(form)->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

TEST(QtShell, StartsUpShowsTheMainWindowAndOpensOptionsBesideIt) {
    ShellApp app;
    QSize splash;
    // Overwrites the size on every pass while FrmStart is loaded, so once start-up is done the
    // last size the splash had remains.
    app.afterEvents = [&] {
        if (const FrmStart *start = app.find<FrmStart>())
            splash = windowOf(*start)->size();
    };
    app.form<FrmStart>();
    // Requesting FrmStart runs the whole start-up, and the splash must have unloaded itself by the
    // time the call returns.
    ASSERT_FALSE(app.isLoaded<FrmStart>());
    // The splash is its picture, not a pixel more.
    const Picture picture = splashPicture();
    EXPECT_EQ(splash, QSize(picture.width, picture.height));
    // Cleared so that later event passes no longer call back into this test's locals.
    app.afterEvents = nullptr;
    FrmMain &main = app.form<FrmMain>();
    QWidget *window = windowOf(main);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Sorvanta 3.1");

    std::vector<std::string> captions;
    // Only buttons a user could press are counted; IsSupersetOf lets the window hold further
    // buttons besides these.
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled())
            captions.push_back(b->text().toStdString());
    EXPECT_THAT(captions,
                IsSupersetOf({"Single File Convert", "Batch Convert", "LRC Maker1", "LRC Maker2",
                              "Subtitle Timing", "SRT Maker1", "SRT Maker2", "Load from checkpoint",
                              "LRC Divide", "LRC 2-1", "LRC 1-2", "LRC Combine", "LRC Show",
                              "Options", "About", "Help", "Exit"}));

    QPushButton *options = button(main, "Options");
    ASSERT_NE(options, nullptr);
    options->click();
    ASSERT_TRUE(app.isLoaded<FrmOptions>());
    FrmOptions &w = app.form<FrmOptions>();
    // The Options window may show only after the click returns, so the test waits for it.
    ASSERT_TRUE(testing::waitFor([&] { return windowOf(w) && windowOf(w)->isVisible(); }));
    EXPECT_TRUE(window->isVisible());
    QPushButton *cancel = button(w, "Cancel");
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    // Cancel must unload Options, not just hide it, while the main window stays up.
    EXPECT_FALSE(app.isLoaded<FrmOptions>());
    EXPECT_TRUE(window->isVisible());
    main.unload();
    EXPECT_TRUE(app.ended());
}

// Presses and lets go of a key where the focus of the widget's window is.
void pressKey(QWidget *window, int key, const QString &text) {
    // Falls back to the window itself when nothing in it has focus.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
    }
}

// Enter on the main window's focused button opens About or Options, Escape closes them as their
// OK and Cancel do: Options stores nothing.
TEST(QtShell, EnterPressesTheFocusedButtonAndEscapeLeavesAboutAndOptions) {
    ShellApp app;
    FrmMain &main = app.show<FrmMain>();
    struct Case {
        const char *button;
        std::function<Form *()> opened;
    };
    const Case cases[] = {
        {"About", [&] { return static_cast<Form *>(app.find<FrmAbout>()); }},
        {"Options", [&] { return static_cast<Form *>(app.find<FrmOptions>()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton *focused = button(main, c.button);
        ASSERT_NE(focused, nullptr);
        // Focus decides where pressKey sends the keys, so Return reaches this button.
        focused->setFocus();
        pressKey(windowOf(main), Qt::Key_Return, "\r");
        Form *opened = c.opened();
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(opened->visible());
        pressKey(windowOf(*opened), Qt::Key_Escape, "\x1b");
        // After Escape the form is no longer loaded, so the lookup gives null.
        EXPECT_EQ(c.opened(), nullptr);
        EXPECT_TRUE(windowOf(main)->isVisible());
    }
    // Leaving Options by Escape must not write user.ini into the program folder.
    EXPECT_FALSE(std::filesystem::exists(app.programFolder() + "/user.ini"));
    main.unload();
}

} // namespace
} // namespace sorvanta
