// The four LRC tools on Qt as a user works them: files dropped from the desktop, Browse buttons
// that fill their boxes, and the list of files still to do while Combine runs.

#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::dropFile;
using testing::dropFiles;
using testing::FolderQtApp;
using testing::press;
using testing::readBytes;
using testing::shown;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetAs;
using testing::writeBytes;

// Chooses the path in the next file or folder dialog.
void chooseInNextDialog(const std::string &path) {
    whenDialogShows([path](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        testing::chooseInFileDialog(files, QString::fromStdString(path));
    });
}

QString textOf(const TextBox &box) {
    auto *edit = widgetAs<QLineEdit>(box);
    return edit ? edit->text() : QString();
}

std::vector<std::string> itemsOf(const ListBox &list) {
    std::vector<std::string> items;
    if (auto *shown = widgetAs<QListWidget>(list))
        for (int i = 0; i < shown->count(); ++i)
            items.push_back(shown->item(i)->text().toStdString());
    return items;
}

// Where files dropped on a list arrive: the list's inside, not its frame.
QWidget *dropArea(const ListBox &list) {
    return widgetAs<QListWidget>(list)->viewport();
}

class LrcToolsQt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The main window comes back when a tool closes; without its help file it would warn.
        writeBytes(folder / "help.chm", "");
    }

    // A small LRC file of the test's folder.
    std::string lrc(const std::string &name, const std::string &line) {
        const fs::path path = folder / name;
        writeBytes(path, "[00:01.00]" + line + "\r\n[00:02.00]" + line + " again\r\n");
        return path.string();
    }

    template <class F> F &open() {
        F &w = app.show<F>();
        EXPECT_TRUE(waitFor([&] { return shown(w); }));
        return w;
    }

    // 2 lines to 1 and 1 line to 2 share their boxes: a dropped input suggests the output beside
    // it, and Browse puts the chosen output in its box.
    template <class F> void dropThenBrowse(const std::string &input) {
        F &w = open<F>();
        dropFile(widgetAs<QLineEdit>(w.Text1), input);
        EXPECT_EQ(textOf(w.Text1), QString::fromStdString(input));
        EXPECT_EQ(textOf(w.Text2), QString::fromStdString((folder / "song-new.lrc").string()));

        const std::string chosen = (folder / "chosen.lrc").string();
        chooseInNextDialog(chosen);
        press(w.CmdFile2);
        EXPECT_EQ(textOf(w.Text2), QString::fromStdString(chosen));
        w.unload();
    }

    QTemporaryDir dir;
    fs::path folder{dir.path().toStdString()};
    FolderQtApp app{folder.string()};
};

TEST_F(LrcToolsQt, CombineTakesDroppedFilesAndShowsWhatIsLeftWhileItRuns) {
    auto &w = open<FrmMultiLrc>();
    const std::string one = lrc("one.lrc", "First"), two = lrc("two.lrc", "Second"),
                      three = lrc("three.lrc", "Third");
    dropFiles(dropArea(w.ListIn), {one, two});
    dropFile(dropArea(w.ListIn), three);
    EXPECT_EQ(itemsOf(w.ListIn), (std::vector<std::string>{one, two, three}));

    const std::string out = (folder / "all.txt").string();
    chooseInNextDialog(out);
    press(w.CmdSaveBrowse);
    EXPECT_EQ(textOf(w.TxtSavePath), QString::fromStdString(out));

    // The files still to do, as the window shows them between two files of the run.
    std::vector<std::vector<std::string>> seen;
    bool fileListShownMeanwhile = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *progress = testing::widgetOf(w.ListInShow);
        if (!progress || !progress->isVisible())
            return;
        fileListShownMeanwhile |= testing::widgetOf(w.ListIn)->isVisible();
        if (seen.empty() || seen.back() != itemsOf(w.ListInShow))
            seen.push_back(itemsOf(w.ListInShow));
    });
    watch.start(0);
    QString result;
    whenDialogShows([&result](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        result = box->text();
        box->buttons().front()->click();
    });
    press(w.CmdStart);
    watch.stop();

    EXPECT_EQ(result, "3 file(s) combined successfully!");
    EXPECT_FALSE(fileListShownMeanwhile);
    const std::vector<std::vector<std::string>> expected{{two, three}, {three}, {}};
    EXPECT_EQ(seen, expected);
    const std::string combined = readBytes(out);
    EXPECT_NE(combined.find("Second again"), std::string::npos);
    EXPECT_FALSE(app.isLoaded<FrmMultiLrc>());
}

TEST_F(LrcToolsQt, TwoLinesToOneAndOneLineToTwoTakeADropAndABrowsedOutput) {
    const std::string input = lrc("song.lrc", "Line");
    {
        SCOPED_TRACE("2 lines to 1");
        dropThenBrowse<FrmLrcAdjust>(input);
    }
    {
        SCOPED_TRACE("1 line to 2");
        dropThenBrowse<FrmLrcSplit>(input);
    }
}

TEST_F(LrcToolsQt, DivideTakesADropAndABrowsedFolder) {
    auto &w = open<FrmLrcDivide>();
    const std::string input = lrc("song.lrc", "Line");
    dropFile(widgetAs<QLineEdit>(w.Text1), input);
    EXPECT_EQ(textOf(w.Text1), QString::fromStdString(input));
    EXPECT_EQ(textOf(w.TxtSavePath), QString::fromStdString(folder.string() + "/"));
    EXPECT_EQ(textOf(w.TxtNamePrefix), "song");

    const fs::path parts = folder / "parts";
    fs::create_directory(parts);
    chooseInNextDialog(parts.string());
    press(w.CmdSavePath);
    EXPECT_EQ(textOf(w.TxtSavePath), QString::fromStdString(parts.string() + "/"));
}

} // namespace
} // namespace sorvanta
