#include "makers/frm_lrc_2.h"
#include "platform/qt/media_player.h"
#include "support/headless_app.h"
#include "support/qt_dialogs.h"
#include "support/qt_events.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"
#include "x11/other_program.h"
#include "x11/x11_display.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::OtherProgram;
using testing::shown;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetAs;
using testing::widgetOf;

// Counts the releases of the mouse button that reach the program's widgets, before anything else
// of the program sees them.
class Releases : public QObject {
public:
    Releases() { QCoreApplication::instance()->installEventFilter(this); }
    ~Releases() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched->isWidgetType() && event->type() == QEvent::MouseButtonRelease &&
            event->spontaneous())
            ++count;
        return false;
    }
};

// Where a user clicks a control: the middle of its widget, on the screen.
QPoint middleOf(const Control &control) {
    QWidget *widget = widgetOf(control);
    return widget->mapToGlobal(widget->rect().center());
}

// LRC Maker Mode 1 opens its song, the first file of its player, which may take seconds on a busy
// machine. Clicks the user makes meanwhile, through the display's own mouse, act on the control
// they were made on once the song is open, as that control was when clicked: "Delete next line",
// enabled all along, asks its question; "Open Audio", which the opened song hides, does not become
// a tap of "Next Line", which shows in its place; Start, disabled until the song is open, does
// nothing. Start clicked once the song is open plays it at once.
TEST(ClicksWhileAFileOpens, ActOnTheControlClickedAsItWasThen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    const std::string song = (dir / "song.wav").string();
    testing::writeWav(song, 20.0);
    testing::writeBytes(dir / "makelrc.tmp", "A\r\nB\r\nC\r\n");
    FolderQtApp app(dir.string());
    FrmLrc_2 &w = app.show<FrmLrc_2>();
    ASSERT_TRUE(waitFor([&] { return shown(w); }));
    widgetOf(w.CmdOpenMedia)->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return widgetOf(w.CmdOpenMedia)->window()->isActiveWindow(); }));
    OtherProgram user;
    auto *player = widgetAs<QtMediaPlayer>(w.MediaPlayer1);
    ASSERT_NE(player, nullptr);

    bool clickedWhileOpening = false;
    QString question;
    whenDialogShows([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        // Looks every few milliseconds, as the window's thread lets events run, for the open
        // under way: the dialog gone, the player on the song, no position yet.
        auto *look = new QTimer(files->parent());
        QObject::connect(look, &QTimer::timeout, [&, look] {
            if (QApplication::activeModalWidget() || player->url() != song ||
                player->position() != -1.0)
                return;
            look->deleteLater();
            look->stop();
            clickedWhileOpening = true;
            const Releases releases;
            for (const Control *clicked : std::initializer_list<const Control *>{
                     &w.CmdLrcDel, &w.CmdOpenMedia, &w.CmdStart}) {
                const QPoint at = middleOf(*clicked);
                user.click(at.x(), at.y());
            }
            // Until the program has taken the three clicks off the display.
            EXPECT_TRUE(waitFor([&] { return releases.count == 3; }, 10000));
            EXPECT_EQ(player->position(), -1.0) << "the clicks came after the open";
        });
        look->start(2);
        whenDialogShows([&](QWidget *box) {
            auto *message = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(message, nullptr);
            question = message->text();
            message->button(QMessageBox::No)->click();
        });
        testing::chooseInFileDialog(files, QString::fromStdString(song));
    });
    testing::press(w.CmdOpenMedia);
    ASSERT_TRUE(clickedWhileOpening);
    EXPECT_TRUE(waitFor([&] { return !question.isEmpty(); }, 10000));
    EXPECT_EQ(question, "Are you sure to delete next line?\nA");
    testing::runEvents(300);
    EXPECT_FALSE(w.CmdOpenMedia.visible());
    EXPECT_TRUE(w.CmdAdd.visible());
    EXPECT_EQ(w.Label2.text(), "") << "a tap was taken";
    EXPECT_EQ(w.Label3.text(), "A");
    EXPECT_TRUE(w.CmdStart.visible() && w.CmdStart.enabled());
    EXPECT_EQ(w.CmdStart.text(), "Start");
    EXPECT_FALSE(w.CmdPause.visible());

    const QPoint start = middleOf(w.CmdStart);
    user.click(start.x(), start.y());
    EXPECT_TRUE(waitFor([&] { return w.CmdPause.visible(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return player->position() > 0.2; }, 10000));

    whenDialogShows(
        [](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
    w.unload();
}

} // namespace
} // namespace sorvanta
