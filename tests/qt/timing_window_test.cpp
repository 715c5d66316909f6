#include "platform/qt/form_window.h"
#include "platform/qt/media_player.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/gst_media.h"
#include "support/headless_app.h"
#include "support/playback_moments.h"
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
using testing::clockSeconds;
using testing::FolderQtApp;
using testing::Moment;
using testing::press;
using testing::readBytes;
using testing::sameWithTimesWithin;
using testing::shown;
using testing::srtTime;
using testing::waitFor;
using testing::WatchedKeyPoll;
using testing::widgetAs;
using testing::writeBytes;

// Seconds of a moving test picture with a tone, as Ogg Theora and Vorbis.
bool makeVideo(const QString &path, int seconds) {
    return testing::makeMedia(
        path, QString("videotestsrc num-buffers=%1 pattern=ball ! "
                      "video/x-raw,width=320,height=240,framerate=25/1 ! theoraenc ! "
                      "oggmux name=mux ! filesink location=@ "
                      "audiotestsrc num-buffers=%2 ! audioconvert ! vorbisenc ! mux.")
                  .arg(seconds * 25)
                  .arg(seconds * 44100 / 1024 + 1));
}

constexpr const char *kNoVideo = "no video could be made: gst-launch-1.0 with videotestsrc, "
                                 "theoraenc and oggmux is needed";

// The timing window on the video and the subtitle, opened from the main window through the set-up
// window as a user opens it.
FrmSrtSync *openTimingWindow(FolderQtApp &app, const fs::path &dir, const std::string &movie,
                             const std::string &subtitle, const std::string &target) {
    FrmMain &main = app.show<FrmMain>();
    widgetAs<QPushButton>(main.CmdSrtSync)->click();
    FrmSrtSync_load *setUp = app.find<FrmSrtSync_load>();
    EXPECT_TRUE(setUp);
    if (!setUp)
        return nullptr;
    EXPECT_TRUE(QtBackend::windowOf(setUp)->isVisible());
    EXPECT_FALSE(QtBackend::windowOf(&main)->isVisible());
    EXPECT_EQ(QtBackend::windowOf(setUp)->windowTitle(), "SRT Timing - Step 1 - Sorvanta");
    setUp->TxtFile.setText(movie);
    setUp->TxtFileSrt.setText((dir / subtitle).string());
    setUp->TxtSave.setText(target);
    widgetAs<QPushButton>(setUp->CmdNext)->click();
    EXPECT_FALSE(app.isLoaded<FrmSrtSync_load>());
    return app.find<FrmSrtSync>();
}

TEST(TimingWindowQt, ReTimesAgainstARealVideoFromTheMainWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    const std::string movie = (dir / "movie.ogv").string();
    if (!makeVideo(QString::fromStdString(movie), 6))
        GTEST_SKIP() << kNoVideo;
    const fs::path data = fs::path(SORVANTA_TEST_DATA).parent_path().parent_path() / "timing/data";
    writeBytes(dir / "help.chm", "");
    writeBytes(dir / "song.srt", readBytes(data / "subtitle.srt"));
    const std::string target = (dir / "timed.srt").string();

    FolderQtApp app(dir.string());
    FrmSrtSync *w = openTimingWindow(app, dir, movie, "song.srt", target);
    ASSERT_TRUE(w);
    FrmMain &main = *app.find<FrmMain>();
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

    // A tap of F9 takes the start from the playback at the next poll of the keys. Played on
    // without repeats, the clock never goes back between the tap and that poll, however long the
    // machine makes it wait.
    widgetAs<QPushButton>(w->ChkAuto)->click();
    ASSERT_TRUE(w->CmdStart.enabled());
    WatchedKeyPoll keys(w->Timer_Hotkey, w->MediaPlayer1);
    keys.keyDown(w->LblTime);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    ASSERT_TRUE(
        waitFor([&] { return widgetAs<QLineEdit>(w->TxtStart)->text() != "00:00:01.000"; }));
    const Moment taken = keys.moment();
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
    // The entry starts where F9 took it: the box shows the clock of its last tick, the file holds
    // the position at the poll that took the key, to the millisecond.
    const std::string saved = readBytes(target);
    ASSERT_EQ(saved.substr(0, 3), "1\r\n");
    const std::string start = saved.substr(3, 12);
    EXPECT_TRUE(sameWithTimesWithin(start, srtTime(taken.from), {taken}, 0.001));
    EXPECT_GE(clockSeconds(recorded), taken.from);
    EXPECT_LE(clockSeconds(recorded), taken.to);
    EXPECT_GT(clockSeconds(recorded), 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window plays the video all the time and has no play control of its own: after the video
// has played to its end, going to the previous line plays on from there, and in auto repeat mode
// the stretch of an entry that ends past the video comes back, again and again.
TEST(TimingWindowQt, PlaysOnAfterTheVideosEnd) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    const std::string movie = (dir / "short.ogv").string();
    if (!makeVideo(QString::fromStdString(movie), 3))
        GTEST_SKIP() << kNoVideo;
    writeBytes(dir / "help.chm", "");
    writeBytes(dir / "short.srt", "1\r\n00:00:01,000 --> 00:00:01,500\r\nFirst\r\n\r\n"
                                  "2\r\n00:00:02,000 --> 00:00:04,000\r\nPast the end\r\n\r\n");
    FolderQtApp app(dir.string());
    FrmSrtSync *w = openTimingWindow(app, dir, movie, "short.srt", (dir / "timed.srt").string());
    ASSERT_TRUE(w);
    auto *player = widgetAs<QtMediaPlayer>(w->MediaPlayer1);
    ASSERT_TRUE(player);
    QLabel *clock = widgetAs<QLabel>(w->LblTime);
    const auto clockReads = [clock] { return clockSeconds(clock->text().toStdString()); };

    // Without auto repeat the second entry plays from two seconds before it, to the video's end.
    widgetAs<QPushButton>(w->ChkAuto)->click();
    press(w->CmdDown);
    ASSERT_TRUE(waitFor([&] { return player->playedToEnd(); }, 15000));
    ASSERT_TRUE(waitFor([&] { return clock->text() == "00:00:00.000"; }));

    // The first entry plays from its start less two seconds, that is from 0.
    press(w->CmdUp);
    EXPECT_TRUE(waitFor([&] { return clockReads() > 0.3; }, 10000)) << "the clock stands";
    EXPECT_FALSE(player->playedToEnd());

    // Auto repeat: the last entry's stretch plays to the end of the video and starts over.
    widgetAs<QPushButton>(w->ChkAuto)->click();
    press(w->CmdDown);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitFor([&] { return player->position() > 2.5; }, 10000));
        ASSERT_TRUE(
            waitFor([&] { return player->position() >= 2.0 && player->position() < 2.5; }, 10000))
            << "the stretch did not come back";
    }
    ASSERT_TRUE(waitFor([&] { return clockReads() > 2.1; }, 10000));

    testing::whenDialogShows([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        box->button(QMessageBox::Yes)->click();
    });
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace sorvanta
