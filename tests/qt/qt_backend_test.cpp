/*
 * Drives the Qt backend's dialogs, key tracking, program start, waiting, clipboard and document
 * opening through one QtBackend fixture. Each dialog test registers a handler with whenDialogShows
 * before calling the backend method, because that call blocks while the dialog is shown; the
 * handler reads what the dialog shows and then closes it by clicking, accepting or rejecting.
 * Handlers capture test locals by reference, and the test reads them only after the backend call
 * has returned. Key tests send Qt key events to a widget that has nothing to do with the backend
 * and then poll isKeyDown. File dialog tests work inside temporary folders, so every folder the
 * dialogs choose lies within them.
 */
#include "platform/qt/qt_backend.h"
#include "support/qt_app.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace sorvanta {
namespace {

using testing::waitFor;
using testing::whenDialogShows;

// Each test constructs its own QtBackend member.
class QtBackendTest : public ::testing::Test {
protected:
    QtBackend backend;
};

TEST_F(QtBackendTest, MessageBoxBreaksLinesAtCrAndReturnsTheButtonPressed) {
    struct Case {
        Buttons buttons;
        QMessageBox::StandardButton press;
        Answer expected;
    };
    // Each case pairs a button set with the button the handler clicks and the Answer that click
    // must give back.
    const Case cases[] = {
        {Buttons::Ok, QMessageBox::Ok, Answer::Ok},
        {Buttons::YesNo, QMessageBox::No, Answer::No},
        {Buttons::YesNoCancel, QMessageBox::Cancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, QMessageBox::Retry, Answer::Retry},
    };
    for (const Case &c : cases) {
        // Failures are labelled with the Buttons value as an int.
        SCOPED_TRACE(static_cast<int>(c.buttons));
        QString shownText;
        QString shownTitle;
        // ASSERT_NE here returns only from the handler, not from the test.
        whenDialogShows([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            shownTitle = box->windowTitle();
            box->button(c.press)->click();
        });
        // A lone "\r" and the pair "\r\n" each become one "\n", which gives the text expected
        // below.
        const Answer answer = backend.messageBox(nullptr, "Note:\rFirst line\r\nSecond <b>",
                                                 Icon::Exclamation, c.buttons, "Sorvanta");
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(shownText.toStdString(), "Note:\nFirst line\nSecond <b>");
        EXPECT_EQ(shownTitle.toStdString(), "Sorvanta");
    }
}

TEST_F(QtBackendTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    for (const bool accept : {true, false}) {
        QString preset;
        whenDialogShows([&](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            ASSERT_NE(input, nullptr);
            preset = input->textValue();
            // The text is changed before a reject as well, so an empty result on cancel shows that
            // the edited value is dropped.
            input->setTextValue("typed");
            if (accept)
                input->accept();
            else
                input->reject();
        });
        // Accepting returns the typed text, and rejecting returns an empty string. Either way the
        // dialog first shows the preset.
        EXPECT_EQ(backend.inputBox(nullptr, "Name?", "Sorvanta", "preset"), accept ? "typed" : "");
        EXPECT_EQ(preset.toStdString(), "preset");
    }
}

TEST_F(QtBackendTest, FunctionKeysAreTrackedWhereverTheyArePressed) {
    QLabel somewhere;
    // The label is never shown or focused, so the backend has to see key events sent to any
    // widget, not just its own.
    auto send = [&](QEvent::Type type, int key, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&somewhere, &event);
    };
    send(QEvent::KeyPress, Qt::Key_F9);
    EXPECT_TRUE(backend.isKeyDown(keys::F9));
    EXPECT_FALSE(backend.isKeyDown(keys::F10));
    // A release flagged as an autorepeat belongs to a held key, so F9 still reads as down.
    send(QEvent::KeyRelease, Qt::Key_F9, true); // a held key repeats
    EXPECT_TRUE(backend.isKeyDown(keys::F9));
    send(QEvent::KeyPress, Qt::Key_F10);
    // Releasing F9 clears it while F10 stays down, so each key is tracked on its own.
    send(QEvent::KeyRelease, Qt::Key_F9);
    EXPECT_FALSE(backend.isKeyDown(keys::F9));
    EXPECT_TRUE(backend.isKeyDown(keys::F10));
}

// Off screen there is no keyboard of a display to ask: the program's own key events tell, and a
// press that ended before the next poll still counts there, once.
TEST_F(QtBackendTest, AFunctionKeyTappedBetweenTwoPollsCountsAtTheNextOnce) {
    QLabel somewhere;
    for (const int key : {Qt::Key_F9, Qt::Key_F10}) {
        const int code = key == Qt::Key_F9 ? keys::F9 : keys::F10;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&somewhere, &down);
        QApplication::sendEvent(&somewhere, &up);
        // Press and release both happen before this poll. The first query still reports the key
        // down, and the second reports it up, so one poll uses up the tap.
        EXPECT_TRUE(backend.isKeyDown(code)) << key;
        EXPECT_FALSE(backend.isKeyDown(code)) << key;
    }
}

TEST_F(QtBackendTest, ProgramsGetTheirArgumentsWithoutAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name holds a space, a semicolon and "$(x)". If it passed through a shell, "touch c"
    // would create a file named c.
    const std::string name = dir.filePath("a b; touch c $(x)").toStdString();
    ASSERT_TRUE(backend.startProgram("touch", {name}));
    // A true return from startProgram does not mean touch has finished, so the test polls for the
    // file.
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(name); }));
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("c").toStdString()));
    // An executable that does not exist gives false.
    EXPECT_FALSE(backend.startProgram("/no/such/program", {}));
}

TEST_F(QtBackendTest, SaveDialogTakesAnExistingFileWithoutAskingAndShowsTheFilter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("song.srt");
    std::ofstream(existing.toStdString()) << "1\r\n";
    // The filter is description|pattern pairs. filterIndex 2 selects the second pair, SSA, so the
    // index counts from 1.
    FileDialog dialog{.title = "Save as",
                      .filter = "SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa",
                      .fileName = existing.toStdString(),
                      .filterIndex = 2};
    QStringList filters;
    QString selected;
    bool asked = false;
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        selected = files->selectedNameFilter();
        // The dialog outlives this handler's locals: the pointer goes by value.
        whenDialogShows([&asked, files](QWidget *question) {
            asked = question != files;
            if (auto *box = qobject_cast<QMessageBox *>(question))
                box->button(QMessageBox::Yes)->click();
        });
        testing::chooseInFileDialog(files, existing);
    });
    EXPECT_EQ(backend.saveDialog(nullptr, dialog), existing.toStdString());
    EXPECT_FALSE(asked);
    // Each name filter is the description followed by its pattern in parentheses, so the pattern
    // already in the description appears twice.
    EXPECT_EQ(filters, QStringList({"SRT Subtitle Files (*.srt) (*.srt)",
                                    "SSA Subtitle Files (*.ssa) (*.ssa)"}));
    // The dialog shows the description alone.
    EXPECT_EQ(selected.toStdString(), "SSA Subtitle Files (*.ssa)");
}

TEST_F(QtBackendTest, OpenDialogMayTakeANameNotOnDiskYet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("new.srt");
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle().toStdString(), "Open");
        testing::chooseInFileDialog(files, fresh);
    });
    FileDialog dialog;
    dialog.title = "Open";
    // With fileMustExist false, openDialog can return a path that has no file yet, as a
    // one-element vector.
    dialog.fileMustExist = false;
    EXPECT_EQ(backend.openDialog(nullptr, dialog, false),
              std::vector<std::string>{fresh.toStdString()});
}

TEST_F(QtBackendTest, AWaitRunsEventsAndEndsAtItsTimeOrOnceItsConditionHolds) {
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    // A 5 ms timer runs during the 0.1 s wait. A nonzero tick count shows that the wait keeps
    // processing events.
    ticking.start(5);
    const double before = backend.monotonicSeconds();
    // A wait with no condition returns true once its full time has passed.
    EXPECT_TRUE(backend.wait(0.1));
    EXPECT_GE(backend.monotonicSeconds() - before, 0.1);
    EXPECT_GT(ticks, 0);

    // The condition is asked once the events that came have run; a wait that ran on to its time
    // would hold the test for half a minute.
    bool closed = false;
    QTimer::singleShot(20, [&] { closed = true; });
    // The single shot sets closed after about 20 ms. The wait then returns false well before its
    // 30 s limit.
    EXPECT_FALSE(backend.wait(30, [&] { return closed; }));
    EXPECT_TRUE(closed);
    // A condition that already holds ends the wait at once and also returns false.
    EXPECT_FALSE(backend.wait(30, [] { return true; }));
    // A zero time with a condition that never holds returns true immediately.
    EXPECT_TRUE(backend.wait(0, [] { return false; }));
}

TEST_F(QtBackendTest, ClipboardHoldsTheTextSet) {
    backend.setClipboardText("/music/song.srt");
    EXPECT_EQ(backend.clipboardText(), "/music/song.srt");
    // After clearing, clipboardText gives an empty string.
    backend.clearClipboard();
    EXPECT_EQ(backend.clipboardText(), "");
}

// A family picked in the font dialog shows its regular style, also where the family calls it
// otherwise than the style before ("Book" after "Regular"); a style it offers by the same name, or
// Qt's own stand-in for it (Oblique for Italic), stays.
TEST_F(QtBackendTest, AFamilyPickedInTheFontDialogShowsItsRegularStyle) {
    // The test is skipped if any of the three families is missing. GTEST_SKIP inside the loop
    // leaves the whole test.
    for (const char *family : {"Liberation Serif", "Liberation Sans", "DejaVu Sans"})
        if (!QFontDatabase::hasFamily(family))
            GTEST_SKIP() << family << " is not installed";
    struct Case {
        Font preset;
        QString picked;
        std::string style;
    };
    // DejaVu Sans names its regular style "Book", while Liberation Sans uses "Regular". A bold
    // preset keeps "Bold", and an italic one becomes DejaVu Sans's "Oblique".
    const Case cases[] = {
        {{.name = "Liberation Serif", .size = 12}, "DejaVu Sans", "Book"},
        {{.name = "DejaVu Sans", .size = 12}, "Liberation Sans", "Regular"},
        {{.name = "Liberation Serif", .size = 12, .bold = true}, "DejaVu Sans", "Bold"},
        {{.name = "Liberation Serif", .size = 12, .italic = true}, "DejaVu Sans", "Oblique"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString() + " after " + c.preset.name);
        std::string style;
        whenDialogShows([&](QWidget *dialog) {
            auto *fonts = qobject_cast<QFontDialog *>(dialog);
            ASSERT_NE(fonts, nullptr);
            // The first list holds the families; a click on one makes it current.
            const auto lists = fonts->findChildren<QListView *>();
            ASSERT_FALSE(lists.empty());
            QAbstractItemModel *families = lists.front()->model();
            // MatchFixedString compares the whole name without regard to case, and at most one hit
            // is returned.
            const QModelIndexList found = families->match(families->index(0, 0), Qt::DisplayRole,
                                                          c.picked, 1, Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1);
            lists.front()->setCurrentIndex(found.front());
            // Events run for a while so the dialog can update its style after the family changes,
            // before currentFont is read.
            testing::runEvents(50);
            style = fonts->currentFont().styleName().toStdString();
            fonts->accept();
        });
        FontDialog dialog{.font = c.preset};
        const std::optional<Font> chosen = backend.fontDialog(nullptr, dialog);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(chosen->name, c.picked.toStdString());
        // Bold and italic in the result follow the preset, whatever the style is named.
        EXPECT_EQ(chosen->bold, c.preset.bold);
        EXPECT_EQ(chosen->italic, c.preset.italic);
    }
}

// Where each dialog opens: never in the working folder, which is wherever the program was started.
TEST_F(QtBackendTest, FileDialogsOpenWhereTheirFileIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString songs = dir.filePath("songs");
    const QString out = dir.filePath("out");
    QDir().mkpath(songs);
    QDir().mkpath(out);
    std::ofstream((songs + "/song.lrc").toStdString()) << "[00:01.00]One\r\n";

    // Cancels the next file dialog and tells where it was.
    auto openedIn = [&](const std::function<void()> &show) {
        QString folder;
        whenDialogShows([&](QWidget *shown) {
            auto *files = qobject_cast<QFileDialog *>(shown);
            ASSERT_NE(files, nullptr);
            folder = files->directory().absolutePath();
            files->reject();
        });
        show();
        return folder;
    };
    // The rules as traced: an initialDir that names a file opens in that file's folder, and one
    // that names a folder opens in it. A fileName with a folder overrides initialDir. A folder
    // that does not exist, or a relative name, falls back to the home folder.
    const struct {
        const char *what;
        std::string fileName;
        std::string initialDir;
        QString expected;
    } cases[] = {
        {"the folder of the file given", "", (songs + "/song.lrc").toStdString(), songs},
        {"a folder given", "", out.toStdString(), out},
        {"the name's own folder first", (out + "/new.srt").toStdString(),
         (songs + "/song.lrc").toStdString(), out},
        {"no folder on disk: the home folder", "", "/no/such/folder/x.lrc", QDir::homePath()},
        {"a relative name: the home folder", "", "song.lrc", QDir::homePath()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FileDialog dialog;
        dialog.fileName = c.fileName;
        dialog.initialDir = c.initialDir;
        // The open and save dialogs follow the same rules. Each one is rejected, so its result is
        // ignored.
        EXPECT_EQ(openedIn([&] { backend.openDialog(nullptr, dialog, false); }), c.expected);
        EXPECT_EQ(openedIn([&] { backend.saveDialog(nullptr, dialog); }), c.expected);
    }
    EXPECT_EQ(openedIn([&] { backend.folderDialog(nullptr, "Folder", out.toStdString()); }), out);

    // A name whose own folder is gone is offered in the folder that the dialog opens in.
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        // Accepting takes whatever name the dialog presets. Since dir/gone does not exist, new.srt
        // is offered in out, which is what the result shows.
        QMetaObject::invokeMethod(files, "accept");
    });
    FileDialog moved;
    moved.fileName = (dir.filePath("gone") + "/new.srt").toStdString();
    moved.initialDir = out.toStdString();
    EXPECT_EQ(backend.saveDialog(nullptr, moved), (out + "/new.srt").toStdString());

    // Once a file was chosen, a dialog with nothing to go by opens where that was.
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        // This save choice, in songs, comes after the accept in out. The two checks below expect
        // songs, so the latest choice wins.
        testing::chooseInFileDialog(files, songs + "/new.srt");
    });
    FileDialog save;
    save.initialDir = songs.toStdString();
    ASSERT_EQ(backend.saveDialog(nullptr, save), (songs + "/new.srt").toStdString());
    EXPECT_EQ(openedIn([&] { backend.openDialog(nullptr, FileDialog(), false); }), songs);
    EXPECT_EQ(openedIn([&] { backend.folderDialog(nullptr, "Folder", ""); }), songs);
}

// The desktop's opener is found on the PATH; a fake one there says how it went.
TEST_F(QtBackendTest, OpenDocumentReportsAViewerThatCannotShowTheFile) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    // PATH now holds only the temporary folder, so xdg-open is either the fake script or absent.
    // The old value is restored at the end.
    qputenv("PATH", bin.path().toLocal8Bit());
    const std::string opened = bin.filePath("opened").toStdString();
    auto opener = [&](int exitCode) {
        const std::string script = bin.filePath("xdg-open").toStdString();
        // The fake opener writes its first argument to the "opened" file and exits with the given
        // code.
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << opened << "'\nexit " << exitCode
                              << "\n";
        // The owner_all permission makes the script executable.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    };
    const struct {
        const char *what;
        int exitCode; // -1: no opener at all
        bool fails;
    } cases[] = {{"no opener", -1, true}, {"no viewer", 4, true}, {"shown", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file keeps an argument left by an earlier case from satisfying this case's
        // wait.
        std::filesystem::remove(opened);
        if (c.exitCode >= 0)
            opener(c.exitCode);
        bool failed = false;
        // The path contains a space and must reach the opener as a single argument.
        backend.openDocument("/logs/a b.log", [&failed] { failed = true; });
        if (c.exitCode >= 0) {
            std::string argument;
            EXPECT_TRUE(waitFor([&] {
                std::ifstream in(opened);
                return std::getline(in, argument) && !argument.empty();
            }));
            EXPECT_EQ(argument, "/logs/a b.log");
        }
        // In the "shown" case, waitFor must give false, meaning the failure callback never ran
        // within the 2000 limit.
        EXPECT_EQ(waitFor([&] { return failed; }, 2000), c.fails);
    }
    qputenv("PATH", path);
}

} // namespace
} // namespace sorvanta
