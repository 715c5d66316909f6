#include "display/frm_lrc_show.h"
#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::press;
using testing::shown;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetOf;
using testing::writeBytes;

QString textOf(const Label &label) {
    auto *shown = qobject_cast<QLabel *>(widgetOf(label));
    return shown ? shown->text() : QString();
}

// Clicks LRC Show in the main window; the window once it shows, else null.
FrmLrcShow *showFromMain(FolderQtApp &app, FrmMain &main) {
    press(main.CmdLrcShow);
    FrmLrcShow *w = app.find<FrmLrcShow>();
    return w && waitFor([&] { return shown(*w); }) ? w : nullptr;
}

// Chooses the file in the next file dialog and answers Yes to the question that follows it.
void chooseFileThenYes(const fs::path &path, QString *question) {
    whenDialogShows([path, question](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        whenDialogShows([question](QWidget *next) {
            auto *box = qobject_cast<QMessageBox *>(next);
            ASSERT_NE(box, nullptr);
            *question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        testing::chooseInFileDialog(files, QString::fromStdString(path.string()));
    });
}

// Types the delay into the next input box and accepts it.
void answerDelay(const QString &delay) {
    whenDialogShows([delay](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(delay);
        input->accept();
    });
}

TEST(LrcShowOnQt, ShowsTheLinesOfALyricsFileAlongWithItsAudio) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "help.chm", "help");
    testing::writeWav((folder / "song.wav").string(), 6);
    const fs::path lrc = folder / "song.lrc";
    writeBytes(lrc, "[ti:Tone]\r\n[00:00.00]one\r\n[00:00.50]two\r\n[00:01.00]three\r\n"
                    "[00:01.50]four\r\n[00:02.00]five\r\n");

    FolderQtApp app(folder.string());
    FrmMain &main = app.show<FrmMain>();
    FrmLrcShow *w = showFromMain(app, main);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shown(main));
    EXPECT_EQ(textOf(w->Label2), "Please select an lyrics file");

    QString question;
    chooseFileThenYes(lrc, &question);
    press(w->CmdOpenLrc);
    EXPECT_EQ(question, "Corresponding audio file found, would you like it played?");
    EXPECT_EQ(textOf(w->Label3), "one");
    EXPECT_FALSE(widgetOf(w->CmdOpenLrc)->isVisible());
    EXPECT_FALSE(widgetOf(w->CmdOpenMedia)->isVisible());

    // A delay of one second: the countdown shows in red, then the lines follow the tone.
    std::vector<QString> countdown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (countdown.empty() || countdown.back() != textOf(w->Label2))
            countdown.push_back(textOf(w->Label2));
    });
    watch.start(20);
    answerDelay("1");
    press(w->CmdStart);
    watch.stop();
    EXPECT_NE(std::find(countdown.begin(), countdown.end(), "Lyrics will show after 1 sec(s)"),
              countdown.end());
    EXPECT_TRUE(QtBackend::windowOf(w)->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(widgetOf(w->CmdPause)->isVisible());

    ASSERT_TRUE(waitFor([&] { return textOf(w->Label2) == "three"; }, 10000));
    EXPECT_EQ(textOf(w->Label1), "two");
    EXPECT_EQ(textOf(w->Label3), "four");
    // The tick that showed "three" read the player at 1.00 or later; its clock, read a moment
    // before, may fall short by as long as the machine kept the window between the two readings,
    // but the clock of the next tick is past it.
    const QString shownWithThree = textOf(w->LblNow);
    ASSERT_TRUE(waitFor([&] { return textOf(w->LblNow) != shownWithThree; }));
    EXPECT_GE(textOf(w->LblNow), "00:01.00");
    ASSERT_TRUE(waitFor([&] { return textOf(w->Label2) == "five"; }, 10000));
    EXPECT_EQ(textOf(w->Label3), "");

    // Paused, the player comes to hold its position, and holds it.
    press(w->CmdPause);
    QString paused;
    ASSERT_TRUE(waitFor([&] {
        paused = textOf(w->LblNow);
        testing::runEvents(300);
        return textOf(w->LblNow) == paused;
    }));
    testing::runEvents(500);
    EXPECT_EQ(textOf(w->LblNow), paused);
    press(w->CmdExit);
    EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
    EXPECT_TRUE(waitFor([&] { return shown(main); }));
    EXPECT_FALSE(fs::exists(folder / "lrccon.tmp"));
}

// A partner audio file that holds no sound: Start says so, and the window closes to the main one.
TEST(LrcShowOnQt, AnUnplayablePartnerSaysSoAtStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "help.chm", "help");
    writeBytes(folder / "song.mp3", "these are no sounds\r\n");
    const fs::path lrc = folder / "song.lrc";
    writeBytes(lrc, "[00:00.00]one\r\n[00:00.50]two\r\n");

    FolderQtApp app(folder.string());
    FrmMain &main = app.show<FrmMain>();
    FrmLrcShow *w = showFromMain(app, main);
    ASSERT_NE(w, nullptr);
    QString question;
    chooseFileThenYes(lrc, &question);
    press(w->CmdOpenLrc);
    EXPECT_EQ(question, "Corresponding audio file found, would you like it played?");

    QString warning;
    whenDialogShows([&warning](QWidget *dialog) {
        whenDialogShows([&warning](QWidget *next) {
            auto *box = qobject_cast<QMessageBox *>(next);
            ASSERT_NE(box, nullptr);
            warning = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue("0");
        input->accept();
    });
    press(w->CmdStart);
    EXPECT_EQ(warning, "Invalid audio file!");
    EXPECT_FALSE(app.isLoaded<FrmLrcShow>());
    EXPECT_TRUE(waitFor([&] { return shown(main); }));
}

} // namespace
} // namespace sorvanta
