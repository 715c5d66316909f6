/*
 * Works LRC Maker Mode 1 on Qt from the main window. In step 1, typed lines fill a list. In step
 * 2, a song is opened through a file dialog, Start plays it, and each press of Add tags the next
 * line with the clock, until one more Add reports that timing is finished. In step 3, a title is
 * added and the file is saved through a file dialog, which brings a success message. The test then
 * checks the saved file, that the main window is back, and that no temporary file is left in the
 * folder.
 */
#include "makers/frm_lrc_1.h"
#include "makers/frm_lrc_2.h"
#include "makers/frm_lrc_3.h"
#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/playback_moments.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::lrcTag;
using testing::Moment;
using testing::momentOf;
using testing::press;
using testing::readBytes;
using testing::sameWithTimesWithin;
using testing::shown;
using testing::typeInto;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetOf;
using testing::writeBytes;
using testing::writeWav;

// Chooses the file in the next file dialog, then, when given, answers the message box after it.
void chooseInNextFileDialog(const fs::path &path, QString *messageAfter = nullptr) {
    // Must be registered before the press that opens the dialog. The message box handler is
    // registered inside it, before the file is chosen, so it is already waiting when the box
    // follows the dialog.
    whenDialogShows([path, messageAfter](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        if (messageAfter)
            whenDialogShows([messageAfter](QWidget *next) {
                auto *box = qobject_cast<QMessageBox *>(next);
                ASSERT_NE(box, nullptr);
                *messageAfter = box->text();
                // Clicks the box's first button, which dismisses it.
                box->buttons().front()->click();
            });
        testing::chooseInFileDialog(files, QString::fromStdString(path.string()));
    });
}

// Presses the control and returns the text of the message box it brings up. The string stays empty
// if no box shows.
QString pressAndAnswer(const Control &control) {
    QString text;
    whenDialogShows([&text](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->buttons().front()->click();
    });
    press(control);
    return text;
}

TEST(LrcMakerOnQt, TheThreeStepsOpenOneAfterAnotherFromTheMainWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "help.chm", "help");
    const fs::path song = folder / "song.wav";
    // An eight-second tone covers the three taps at 0.5, 1.5 and 2.5 s.
    writeWav(song, 8);
    const fs::path lrc = folder / "song.lrc";

    FolderQtApp app(folder.string());
    FrmMain &main = app.show<FrmMain>();
    press(main.CmdLrcMode1);
    FrmLrc_1 *step1 = app.find<FrmLrc_1>();
    ASSERT_NE(step1, nullptr);
    // The window may show only after events run, so the test waits instead of checking at once.
    ASSERT_TRUE(waitFor([&] { return shown(*step1); }));
    EXPECT_FALSE(shown(main));
    // Each "\r" commits the line typed before it, so three lines give three items.
    typeInto(widgetOf(step1->TxtLrc), "One\rTwo\rThree\r");
    auto *list = qobject_cast<QListWidget *>(widgetOf(step1->ListLrc));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "Three");
    press(step1->CmdNext);

    FrmLrc_2 *step2 = app.find<FrmLrc_2>();
    ASSERT_NE(step2, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown(*step2); }));
    EXPECT_FALSE(app.isLoaded<FrmLrc_1>());
    // The chooser is registered before the press that opens the file dialog.
    chooseInNextFileDialog(song);
    press(step2->CmdOpenMedia);
    EXPECT_FALSE(shown(main));
    ASSERT_TRUE(widgetOf(step2->CmdAdd)->isVisible());
    press(step2->CmdStart);
    auto *clock = qobject_cast<QLabel *>(widgetOf(step2->LblNow));
    std::string timed = "[ti:Tone]\r\n";
    std::vector<Moment> taps;
    const struct {
        const char *at, *line;
    } lines[] = {{"00:00.5", "One"}, {"00:01.5", "Two"}, {"00:02.5", "Three"}};
    for (const auto &l : lines) {
        // Compares strings of fixed-width times: "00:00.49" is below "00:00.5" because '4' < '5',
        // while "00:00.50" passes. The wait allows up to 10000 ms.
        ASSERT_TRUE(waitFor([&] { return clock->text() >= l.at; }, 10000)) << l.at;
        // Each Add is wrapped in momentOf, and the tap's from value becomes the tag expected for
        // that line.
        taps.push_back(momentOf(step2->LblNow, step2->MediaPlayer1, [&] { press(step2->CmdAdd); }));
        timed += lrcTag(taps.back().from) + l.line + "\r\n";
    }
    // Once all three lines are timed, one more Add shows the finished message instead of tagging a
    // line.
    EXPECT_EQ(pressAndAnswer(step2->CmdAdd), "LRC Timing finished, please click 'Next'");
    press(step2->CmdNext);

    FrmLrc_3 *step3 = app.find<FrmLrc_3>();
    ASSERT_NE(step3, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown(*step3); }));
    EXPECT_FALSE(app.isLoaded<FrmLrc_2>());
    typeInto(widgetOf(step3->Txt1), "Tone");
    QString message;
    // Captures the text of the box that follows the save dialog.
    chooseInNextFileDialog(lrc, &message);
    press(step3->CmdFinish);
    EXPECT_EQ(message, "LRC File Made Successfully!");
    // Each tap tags its line with the clock as it showed.
    EXPECT_TRUE(sameWithTimesWithin(readBytes(lrc), timed, taps, 0.01));
    EXPECT_FALSE(app.isLoaded<FrmLrc_3>());
    EXPECT_TRUE(waitFor([&] { return shown(main); }));
    // Finishing removes the temporary file the maker worked with.
    EXPECT_FALSE(fs::exists(folder / "makelrc2.tmp"));
}

} // namespace
} // namespace sorvanta
