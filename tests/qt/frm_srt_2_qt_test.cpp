/*
 * Drives the SRT timing window on Qt, using a generated WAV file. The first test goes from the
 * main window through the lyric editor to the timing window, opens the WAV in the file dialog and
 * starts playback. For each of three lines it presses F9 and then F10, while WatchedKeyPoll
 * records the moment the window's key poll saw each key, and those moments build the expected SRT
 * text. Finish saves the file through a dialog, and the file is compared with that text within
 * 0.001 s. The second test opens the timing window directly and checks that Stop rewinds and holds
 * the player, and that unloading asks for confirmation.
 */
#include "makers/frm_srt_1.h"
#include "makers/frm_srt_2.h"
#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/playback_moments.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::Moment;
using testing::press;
using testing::readBytes;
using testing::runEvents;
using testing::sameWithTimesWithin;
using testing::shown;
using testing::srtTime;
using testing::typeInto;
using testing::waitFor;
using testing::WatchedKeyPoll;
using testing::whenDialogShows;
using testing::widgetOf;
using testing::writeBytes;
using testing::writeWav;

// The key goes down or up in the window, as the keyboard would send it.
void key(const Form &form, Qt::Key which, bool down) {
    // sendEvent delivers at once, so the window has handled the key by the time this returns.
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, which, Qt::NoModifier);
    QApplication::sendEvent(QtBackend::windowOf(&form), &event);
}

// Answers the next message box with its first button and keeps its text.
void answerNextMessage(QString &text) {
    // The text is captured by reference, so the caller's QString must live until the box shows.
    whenDialogShows([&text](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        // The first button is clicked whatever it is, which fits boxes that offer a single button.
        box->buttons().front()->click();
    });
}

TEST(SrtMakerOnQt, FromTheEditorsNextToTheSavedFileWithF9AndF10OnAWav) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "help.chm", "help");
    const std::string wav = (folder / "tone.wav").string();
    // Twenty seconds cover three lines of about 1.5 s each, plus the pause after the first.
    writeWav(wav, 20.0);
    const fs::path srt = folder / "tone.srt";

    FolderQtApp app(folder.string());
    FrmMain &main = app.show<FrmMain>();
    press(main.CmdSrtMode1);
    FrmSrt_1 *editor = app.find<FrmSrt_1>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown(*editor); }));
    // A "\r" after each line ends it, as Enter would.
    typeInto(widgetOf(editor->TxtLrc), "One\rTwo\rThree\r");
    press(editor->CmdNext);
    FrmSrt_2 *step2 = app.find<FrmSrt_2>();
    ASSERT_NE(step2, nullptr);
    FrmSrt_2 &w = *step2;
    ASSERT_TRUE(waitFor([&] { return shown(w); }));
    EXPECT_FALSE(shown(main));
    EXPECT_EQ(qobject_cast<QLabel *>(widgetOf(w.Label2))->text().toStdString(), "One");

    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        testing::chooseInFileDialog(files, QString::fromStdString(wav));
    });
    press(w.CmdOpenMedia);
    EXPECT_TRUE(widgetOf(w.CmdAdd)->isVisible());
    // Opened, it plays nothing yet.
    runEvents(800);
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_LE(w.MediaPlayer1.controls.currentPosition(), 0.0);

    press(w.CmdStart);
    WatchedKeyPoll keys(w.Timer_Hotkey, w.MediaPlayer1);
    QString finished;
    std::string expected;
    std::vector<Moment> moments;
    for (int line = 1; line <= 3; ++line) {
        // Each key waits until playback has moved past where the line began, so every start and
        // end lands at a distinct time.
        const double from = w.MediaPlayer1.controls.currentPosition();
        ASSERT_TRUE(
            waitFor([&] { return w.MediaPlayer1.controls.currentPosition() > from + 0.5; }));
        // The watcher is told before each key goes down, and its moment is read after the window
        // has acted on the key: CmdAdd2 enabled for F9, the line counter moving on for F10.
        keys.keyDown(w.LblNow);
        key(w, Qt::Key_F9, true);
        ASSERT_TRUE(waitFor([&] { return w.CmdAdd2.enabled(); }));
        key(w, Qt::Key_F9, false);
        const Moment start = keys.moment();
        ASSERT_TRUE(
            waitFor([&] { return w.MediaPlayer1.controls.currentPosition() > from + 1.5; }));
        // The third F10 ends the timing and raises a message, so the handler must be set before
        // that key.
        if (line == 3)
            answerNextMessage(finished);
        keys.keyDown(w.LblNow);
        key(w, Qt::Key_F10, true);
        ASSERT_TRUE(waitFor([&] { return w.currentLine() > line; }));
        key(w, Qt::Key_F10, false);
        const Moment end = keys.moment();
        moments.insert(moments.end(), {start, end});
        // Each block is the number, the start and end from the watched moments, the text and a
        // blank line.
        expected += std::to_string(line) + "\r\n" + srtTime(start.from) + " --> " +
                    srtTime(end.from) + "\r\n" + std::array{"One", "Two", "Three"}[line - 1] +
                    "\r\n\r\n";
        if (line == 1) {
            EXPECT_EQ(qobject_cast<QLabel *>(widgetOf(w.Label2))->text().toStdString(), "Two");
            // Paused by the window, the player stays so until Start goes on where it stands.
            press(w.CmdPause);
            runEvents(800);
            EXPECT_TRUE(w.CmdStart.visible());
            press(w.CmdStart);
        }
    }
    EXPECT_EQ(finished.toStdString(), "SRT Timing Finished. Click 'Finish' to save");

    QString saved;
    // The save message appears once the file is chosen, so its handler is registered inside the
    // dialog handler before the choice.
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        answerNextMessage(saved);
        testing::chooseInFileDialog(files, QString::fromStdString(srt.string()));
    });
    press(w.CmdFinish);
    EXPECT_EQ(saved.toStdString(), "Save successfully!");
    // Each key marks the clock as the window's next poll of the keys finds it.
    EXPECT_TRUE(sameWithTimesWithin(readBytes(srt), expected, moments, 0.001));
    // Saving unloads the timing window and brings the main window back.
    EXPECT_FALSE(app.isLoaded<FrmSrt_2>());
    EXPECT_TRUE(waitFor([&] { return shown(main); }));
}

// Stopped by the window, the player stays stopped until the user starts it.
TEST(SrtMakerOnQt, StopHoldsThePlayer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const std::string wav = (folder / "tone.wav").string();
    writeWav(wav, 8.0);
    // This test skips the editor, so the lines to time are written to makesrt.tmp in the program
    // folder.
    writeBytes(folder / "makesrt.tmp", "One\r\nTwo\r\n");

    FolderQtApp app(folder.string());
    FrmSrt_2 &w = app.show<FrmSrt_2>();
    ASSERT_TRUE(waitFor([&] { return shown(w); }));
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        testing::chooseInFileDialog(files, QString::fromStdString(wav));
    });
    press(w.CmdOpenMedia);
    press(w.CmdStart);
    ASSERT_TRUE(waitFor([&] { return w.MediaPlayer1.controls.currentPosition() > 1.0; }));
    // Stop returns the position to zero, and the wait below shows it does not resume.
    press(w.CmdStop);
    runEvents(800);
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), 0.0);

    QString question;
    whenDialogShows([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    // Answering Yes confirms giving up, so unload succeeds.
    EXPECT_TRUE(w.unload());
    EXPECT_EQ(question.toStdString(), "Are you sure to fail to make subtitle?");
}

} // namespace
} // namespace sorvanta
