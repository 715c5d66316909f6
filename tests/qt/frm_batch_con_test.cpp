/*
 * Drives the batch converter through its real Qt widgets, in a temporary program folder that holds
 * a help file and .lrc lyric files. The first test opens the converter from the main window's
 * button and picks two files in the file dialog. It then picks SRT by clicking its label, starts,
 * and checks the message, the written .srt files and the return to the main window. The second
 * test drops 40 files straight in and hooks QtProgram's doEvents, so that after each file it can
 * compare the progress list with the files still left. It also compares the screen with the list's
 * own rendering.
 */
#include "convert/frm_batch_con.h"
#include "platform/qt/control_views.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::clickOn;
using testing::press;
using testing::readBytes;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetOf;
using testing::writeBytes;

// The program on Qt with its folder in a temporary folder, so that its settings and files stay
// there.
class QtProgram : public QtBackend, public App {
public:
    // Bases are built in their listed order, so the QtBackend part already exists when App is
    // handed this object as its Services.
    explicit QtProgram(std::string folder)
        : App(static_cast<Services &>(*this)), folder_(std::move(folder)) {}
    // Settings and files are looked up under the temporary folder given at construction.
    std::string programFolder() override { return folder_; }
    // A run lets events run after each file; the test looks at the window then.
    void doEvents() override {
        // The backend's own event pass runs first, so widgets are current when the hook inspects
        // them.
        QtBackend::doEvents();
        if (afterEvents)
            afterEvents();
    }
    // Empty unless a test sets it; when set, it runs after every event pass, which during a run is
    // once per converted file.
    std::function<void()> afterEvents;

private:
    std::string folder_;
};

TEST(BatchConvertOnQt, OpensFromTheMainWindowAndConvertsFilesThroughItsWidgets) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const fs::path lyrics = folder / "lyrics";
    fs::create_directory(lyrics);
    writeBytes(folder / "help.chm", "help");
    // Two lines at 1.00 s and 2.00 s, with CRLF endings, give a.srt two entries; b.lrc gives one.
    writeBytes(lyrics / "a.lrc", "[00:01.00]One\r\n[00:02.00]Two\r\n");
    writeBytes(lyrics / "b.lrc", "[00:03.00]Three\r\n");

    QtProgram app(folder.string());
    FrmMain &main = app.show<FrmMain>();
    press(main.CmdBatch);
    FrmBatchCon *w = app.find<FrmBatchCon>();
    ASSERT_NE(w, nullptr);
    // The window appears only after events run, so visibility is polled instead of checked at
    // once.
    EXPECT_TRUE(waitFor([&] { return widgetOf(w->CmdStart)->isVisible(); }));
    EXPECT_FALSE(QtBackend::windowOf(&main)->isVisible());

    // Both files chosen at once in the file dialog.
    whenDialogShows([&](QWidget *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        ASSERT_NE(files, nullptr);
        files->setDirectory(QString::fromStdString(lyrics.string()));
        // Both quoted names in one entry select the two files together.
        testing::chooseInFileDialog(files, "\"a.lrc\" \"b.lrc\"");
    });
    press(w->CmdOpen);
    auto *list = qobject_cast<QListWidget *>(widgetOf(w->ListIn));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), (lyrics / "a.lrc").string());
    EXPECT_EQ(list->item(1)->text().toStdString(), (lyrics / "b.lrc").string());
    auto *output = qobject_cast<QLineEdit *>(widgetOf(w->TxtSavePath));
    ASSERT_NE(output, nullptr);
    // The output folder defaults to the chosen files' folder, with a trailing slash.
    EXPECT_EQ(output->text().toStdString(), lyrics.string() + "/");

    // The label's click selects the SRT target; the selected label turns orange.
    clickOn(widgetOf(w->LblType[TargetSrt]));
    EXPECT_EQ(w->LblType[TargetSrt].foreColor(), rgb(255, 128, 0));

    QString message;
    whenDialogShows([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    press(w->CmdStart);
    EXPECT_EQ(message.toStdString(), "2 file(s) converted successfully!");
    // Worked times: One starts at 1.00 s, shown as 00:00:01,009, and ends at the next line's time,
    // 00:00:02,000. Two, the last line, ends 5 s after its start, so 2,009 becomes 07,009. b.srt
    // gives 3,009 to 8,009 the same way.
    EXPECT_EQ(readBytes(lyrics / "a.srt"), "1\r\n00:00:01,009 --> 00:00:02,000\r\nOne\r\n\r\n"
                                           "2\r\n00:00:02,009 --> 00:00:07,009\r\nTwo\r\n\r\n");
    EXPECT_EQ(readBytes(lyrics / "b.srt"), "1\r\n00:00:03,009 --> 00:00:08,009\r\nThree\r\n\r\n");
    // After the message the converter is unloaded and the main window shows again.
    EXPECT_FALSE(app.isLoaded<FrmBatchCon>());
    EXPECT_TRUE(waitFor([&] { return QtBackend::windowOf(&main)->isVisible(); }));
}

// Between two files the progress list holds the files still to do, and the screen shows them: a
// list repainted only before it laid out its items again would show none.
TEST(BatchConvertOnQt, TheProgressListShowsTheFilesStillToDoDuringARun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "help.chm", "help");
    std::vector<std::string> files;
    // Numbering from 100 gives every name three digits.
    for (int i = 0; i < 40; ++i) {
        files.push_back((folder / ("song" + std::to_string(100 + i) + ".lrc")).string());
        writeBytes(files.back(), "[00:01.00]One\r\n");
    }

    QtProgram app(folder.string());
    FrmBatchCon &w = app.show<FrmBatchCon>();
    // dropFiles fills the list without the file dialog.
    w.ListIn.dropFiles(files);
    w.LblType[TargetSrt].click();
    w.TxtSavePath.setText(folder.string() + "/");
    auto *progress = qobject_cast<QListWidget *>(widgetOf(w.ListInShow));
    ASSERT_NE(progress, nullptr);
    QWidget *window = QtBackend::windowOf(&w);

    std::size_t done = 0;
    std::vector<std::size_t> unlike; // the files done when the screen showed something else
    app.afterEvents = [&] {
        // done counts the files finished when the hook runs.
        ++done;
        ASSERT_TRUE(progress->isVisible());
        ASSERT_FALSE(widgetOf(w.ListIn)->isVisible());
        std::vector<std::string> shown;
        for (int i = 0; i < progress->count(); ++i)
            shown.push_back(progress->item(i)->text().toStdString());
        // After the first file the list must hold 39 items, from song101 to song139.
        ASSERT_EQ(shown, std::vector<std::string>(files.begin() + done, files.end()));
        QWidget *items = progress->viewport();
        // The window as the screen shows it, cropped to the list's viewport, is compared with what
        // the viewport paints for itself. Both are converted to RGB32, so a format difference
        // alone can't count as a mismatch.
        const QImage onScreen = window->screen()
                                    ->grabWindow(window->winId())
                                    .toImage()
                                    .copy(QRect(items->mapTo(window, QPoint(0, 0)), items->size()))
                                    .convertToFormat(QImage::Format_RGB32);
        if (onScreen != items->grab().toImage().convertToFormat(QImage::Format_RGB32))
            unlike.push_back(done);
    };
    QString message;
    whenDialogShows([&](QWidget *shown) {
        auto *box = qobject_cast<QMessageBox *>(shown);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    press(w.CmdStart);
    EXPECT_EQ(message.toStdString(), "40 file(s) converted successfully!");
    EXPECT_EQ(done, files.size());
    // An empty list means the screen matched after every file.
    EXPECT_EQ(unlike, std::vector<std::size_t>{});
}

} // namespace
} // namespace sorvanta
