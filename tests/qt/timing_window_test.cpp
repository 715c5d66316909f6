#include "platform/qt/form_window.h"
#include "platform/qt/media_player.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/gst_media.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "timing/frm_srt_sync.h"
#include "timing/frm_srt_sync_load.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::press;
using testing::readBytes;
using testing::shown;
using testing::waitFor;
using testing::widgetAs;
using testing::writeBytes;

// Six seconds of a moving test picture with a tone, as Ogg Theora and Vorbis.
bool makeVideo(const QString &path) {
    return testing::makeMedia(path,
                              "videotestsrc num-buffers=150 pattern=ball ! "
                              "video/x-raw,width=320,height=240,framerate=25/1 ! theoraenc ! "
                              "oggmux name=mux ! filesink location=@ "
                              "audiotestsrc num-buffers=260 ! audioconvert ! vorbisenc ! mux.");
}

TEST(TimingWindowQt, ReTimesAgainstARealVideoFromTheMainWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    const std::string movie = (dir / "movie.ogv").string();
    if (!makeVideo(QString::fromStdString(movie)))
        GTEST_SKIP() << "no video could be made: gst-launch-1.0 with videotestsrc, theoraenc and "
                        "oggmux is needed";
    const fs::path data = fs::path(SORVANTA_TEST_DATA).parent_path().parent_path() / "timing/data";
    writeBytes(dir / "help.chm", "");
    writeBytes(dir / "song.srt", readBytes(data / "subtitle.srt"));
    const std::string target = (dir / "timed.srt").string();

    FolderQtApp app(dir.string());
    FrmMain &main = app.show<FrmMain>();
    widgetAs<QPushButton>(main.CmdSrtSync)->click();
    FrmSrtSync_load *setUp = app.find<FrmSrtSync_load>();
    ASSERT_TRUE(setUp);
    EXPECT_TRUE(QtBackend::windowOf(setUp)->isVisible());
    EXPECT_FALSE(QtBackend::windowOf(&main)->isVisible());
    EXPECT_EQ(QtBackend::windowOf(setUp)->windowTitle(), "SRT Timing - Step 1 - Sorvanta");
    setUp->TxtFile.setText(movie);
    setUp->TxtFileSrt.setText((dir / "song.srt").string());
    setUp->TxtSave.setText(target);
    widgetAs<QPushButton>(setUp->CmdNext)->click();

    FrmSrtSync *w = app.find<FrmSrtSync>();
    ASSERT_TRUE(w);
    EXPECT_FALSE(app.isLoaded<FrmSrtSync_load>());
    QWidget *window = QtBackend::windowOf(w);
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(window->windowTitle(), "SRT Timing - Step 2 - Sorvanta");
    auto *player = widgetAs<QtMediaPlayer>(w->MediaPlayer1);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->videoWidget()->isVisible());
    EXPECT_EQ(widgetAs<QLineEdit>(w->TxtStart)->text(), "00:00:01.000");

    // The video plays the first entry's stretch, and the clock follows it.
    QLabel *clock = widgetAs<QLabel>(w->LblTime);
    ASSERT_TRUE(waitFor([&] { return clock->text() > "00:00:01.100"; }));

    // F9 held takes the start from the playback.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    ASSERT_TRUE(
        waitFor([&] { return widgetAs<QLineEdit>(w->TxtStart)->text() != "00:00:01.000"; }));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    const std::string recorded = widgetAs<QLineEdit>(w->TxtStart)->text().toStdString();

    std::string shown;
    testing::whenDialogShows([&shown](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        shown = box->text().toStdString();
        box->buttons().front()->click();
    });
    widgetAs<QPushButton>(w->CmdFinish)->click();
    EXPECT_EQ(shown, "SRT File Saved!\n" + target);
    EXPECT_FALSE(app.isLoaded<FrmSrtSync>());
    EXPECT_TRUE(QtBackend::windowOf(&main)->isVisible());
    // The entry starts where F9 took it: the clock showed the position of its last tick, the file
    // holds the position of the key's last tick, rounded.
    const auto seconds = [](const std::string &clock) {
        return std::stod(clock.substr(6, 2)) + std::stod(clock.substr(9, 3)) / 1000;
    };
    const std::string saved = readBytes(target);
    ASSERT_EQ(saved.substr(0, 6), "1\r\n00:");
    EXPECT_NEAR(seconds(saved.substr(3, 12)), seconds(recorded), 0.2);
    EXPECT_GT(seconds(saved.substr(3, 12)), 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace sorvanta
