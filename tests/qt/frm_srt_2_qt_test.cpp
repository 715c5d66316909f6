#include "makers/frm_srt_2.h"
#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "support/headless_app.h"
#include "support/media_files.h"
#include "support/qt_app.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::runEvents;
using testing::waitFor;
using testing::whenDialogShows;
using testing::writeBytes;
using testing::writeWav;

// The real program's windows and services, with a program folder of the test's own.
class TestQtApp : public QtApp {
public:
    explicit TestQtApp(std::string folder) : folder_(std::move(folder)) {}
    std::string programFolder() override { return folder_; }

private:
    std::string folder_;
};

QWidget *widgetOf(const Control &control) {
    return QtBackend::windowOf(control.form())->controlWidget(&control)->widget();
}

void press(const Control &control) {
    auto *button = qobject_cast<QPushButton *>(widgetOf(control));
    ASSERT_NE(button, nullptr);
    button->click();
}

// The key goes down or up in the window, as the keyboard would send it.
void key(const Form &form, Qt::Key which, bool down) {
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, which, Qt::NoModifier);
    QApplication::sendEvent(QtBackend::windowOf(&form), &event);
}

TEST(SrtMakerOnQt, MarksLinesWithF9AndF10WhileAWavPlays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const std::string wav = (folder / "tone.wav").string();
    writeWav(wav, 8.0);
    writeBytes(folder / "makesrt.tmp", "One\r\nTwo\r\nThree\r\n");

    TestQtApp app(folder.string());
    FrmSrt_2 &w = app.show<FrmSrt_2>();
    ASSERT_TRUE(waitFor([&] { return QtBackend::windowOf(&w)->isVisible(); }));
    EXPECT_EQ(qobject_cast<QLabel *>(widgetOf(w.Label2))->text().toStdString(), "One");

    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        files->selectFile(QString::fromStdString(wav));
        QMetaObject::invokeMethod(files, "accept");
    });
    press(w.CmdOpenMedia);
    EXPECT_TRUE(widgetOf(w.CmdAdd)->isVisible());
    // Opened, it plays nothing yet.
    runEvents(800);
    EXPECT_TRUE(w.CmdStart.visible());
    EXPECT_LE(w.MediaPlayer1.controls.currentPosition(), 0.0);

    press(w.CmdStart);
    ASSERT_TRUE(waitFor([&] { return w.MediaPlayer1.controls.currentPosition() > 1.0; }));
    key(w, Qt::Key_F9, true);
    ASSERT_TRUE(waitFor([&] { return w.CmdAdd2.enabled(); }));
    key(w, Qt::Key_F9, false);
    runEvents(300);
    key(w, Qt::Key_F10, true);
    ASSERT_TRUE(waitFor([&] { return w.currentLine() == 2; }));
    key(w, Qt::Key_F10, false);
    EXPECT_GT(w.lineEnd(1), w.lineStart(1));
    EXPECT_EQ(qobject_cast<QLabel *>(widgetOf(w.Label2))->text().toStdString(), "Two");

    // Paused or stopped by the window, the player stays so.
    press(w.CmdPause);
    runEvents(800);
    EXPECT_TRUE(w.CmdStart.visible()) << "pause held";
    press(w.CmdStop);
    runEvents(800);
    EXPECT_TRUE(w.CmdStart.visible()) << "stop held";
    EXPECT_EQ(w.MediaPlayer1.controls.currentPosition(), 0.0);

    whenDialogShows([](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "Are you sure to fail to make subtitle?");
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(w.unload());
}

} // namespace
} // namespace sorvanta
