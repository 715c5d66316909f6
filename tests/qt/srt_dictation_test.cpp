/*
 * Drives SRT maker mode 2 on the real Qt windows and player. Step 1 picks a WAV, step 2 times one
 * line by Start and End clicks during playback and saves a checkpoint, the main window loads it
 * back, and step 3 writes the SRT. DictationApp answers every file dialog from a queue of paths,
 * so each click that opens a dialog needs a path pushed first. It also records the text of each
 * message box. Times are checked against Moment spans captured around clicks, because the player
 * keeps moving while a click is handled.
 */
#include "makers/frm_srt_make_1.h"
#include "makers/frm_srt_make_2.h"
#include "makers/frm_srt_make_3.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/playback_moments.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace sorvanta {
namespace {

using testing::Moment;
using testing::momentOf;
using testing::readBytes;
using testing::runEvents;
using testing::sameWithTimesWithin;
using testing::shown;
using testing::srtTime;
using testing::waitFor;

// The real windows and player on Qt; the file dialogs give the paths queued for them and every
// message box is answered Yes (or OK) and noted.
class DictationApp : public QtBackend, public App {
public:
    // The program folder is a fresh temporary one, given a help file before any form loads.
    DictationApp() : App(static_cast<Services &>(*this)) {
        testing::writeBytes(path("help.chm"), "help");
    }
    std::string programFolder() override { return folder_.path().toStdString(); }
    std::string path(const std::string &name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

    // Form, filter and multi-select flag are ignored; each call consumes one queued path.
    std::vector<std::string> openDialog(Form *, const FileDialog &, bool) override {
        return {next()};
    }
    std::string saveDialog(Form *, const FileDialog &) override { return next(); }
    Answer messageBox(Form *, const std::string &text, Icon, Buttons buttons,
                      const std::string &) override {
        messages.push_back(text);
        // A Yes/No box gets Yes; every other set of buttons gets Ok.
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }

    std::deque<std::string> paths;
    std::vector<std::string> messages;

private:
    // Paths come out in the order they were pushed, so a path must be queued before each dialog
    // opens.
    std::string next() {
        std::string path = paths.front();
        paths.pop_front();
        return path;
    }
    // QTemporaryDir removes the folder and everything written into it when the app is destroyed.
    QTemporaryDir folder_;
};

// Holds still for half a second: paused, not playing.
bool holdsStill(MediaPlayer &player) {
    const double at = player.controls.currentPosition();
    runEvents(500);
    // While playing, half a second would move the position by about 0.5, far past the 0.01
    // allowed.
    return std::fabs(player.controls.currentPosition() - at) < 0.01;
}

TEST(QtSrtDictation, StepsOpenInTurnAndACheckpointResumesPausedWhereItWasSaved) {
    DictationApp app;
    const std::string wav = app.path("talk.wav");
    // Twenty seconds long, which is why loading is later judged by a duration above 19.
    testing::writeWav(wav, 20.0);
    FrmMain &main = app.form<FrmMain>();
    main.show();

    main.CmdSrtMode2.click();
    FrmSrtMake_1 &step1 = *app.find<FrmSrtMake_1>();
    EXPECT_TRUE(shown(step1));
    EXPECT_FALSE(shown(main));
    app.paths.push_back(wav);
    step1.CmdBrowse.click();
    // Passing 0.2 s shows the file opened and is playing before Next is clicked.
    ASSERT_TRUE(waitFor([&] { return step1.MediaPlayer1.controls.currentPosition() > 0.2; }));
    step1.CmdNext.click();

    FrmSrtMake_2 &step2 = *app.find<FrmSrtMake_2>();
    EXPECT_TRUE(shown(step2));
    // Step 2 opens the media again, and a duration above 19 shows it has loaded; it must then sit
    // paused.
    ASSERT_TRUE(waitFor([&] { return step2.MediaPlayer1.currentMedia.duration() > 19; }));
    EXPECT_TRUE(holdsStill(step2.MediaPlayer1));
    // The mouse moving over the text box reaches it through the box's viewport.
    auto *lyric = QtBackend::windowOf(&step2)->findChild<QPlainTextEdit *>();
    ASSERT_NE(lyric, nullptr);
    // The event carries the point both in viewport coordinates and in screen coordinates, mapped
    // from the viewport.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10),
                     lyric->viewport()->mapToGlobal(QPointF(20, 10)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(lyric->viewport(), &move);

    step2.MediaPlayer1.controls.setCurrentPosition(1.0);
    step2.MediaPlayer1.controls.play();
    // The clock text is fixed-width and zero-padded, so comparing strings orders it as times, e.g.
    // "00:00:01.300" < "00:00:02.000".
    ASSERT_TRUE(waitFor([&] { return step2.LblTime.text() >= "00:00:01.300"; }));
    const Moment start =
        momentOf(step2.LblTime, step2.MediaPlayer1, [&] { step2.CmdStart.click(); });
    ASSERT_TRUE(waitFor([&] { return step2.LblTime.text() >= "00:00:02.000"; }));
    const Moment end = momentOf(step2.LblTime, step2.MediaPlayer1, [&] { step2.CmdEnd.click(); });
    step2.TxtLyric.type("Hello\r");
    // Ending the typed line writes the first entry, so the temporary file starts with its number.
    EXPECT_EQ(readBytes(app.path("srt.tmp")).substr(0, 2), "1\r");

    step2.MediaPlayer1.controls.setCurrentPosition(7.5);
    // The save waits for the seek to land, so the checkpoint holds a position near 7.5.
    ASSERT_TRUE(waitFor([&] { return step2.MediaPlayer1.controls.currentPosition() >= 7.5; }));
    const std::string checkpoint = app.path("work.tkv");
    app.paths.push_back(checkpoint);
    const Moment saved =
        momentOf(step2.LblTime, step2.MediaPlayer1, [&] { step2.CmdSave.click(); });
    EXPECT_EQ(app.messages.back(), "Checkpoint file saved!");
    step2.unload();
    EXPECT_TRUE(shown(main));

    // The load dialog is answered with the same checkpoint path that the save used.
    app.paths.push_back(checkpoint);
    main.CmdSrtLoad.click();
    EXPECT_EQ(app.messages.back(), "Load Completed!\rThe last line of the subtitle is:Hello");
    FrmSrtMake_2 &restored = *app.find<FrmSrtMake_2>();
    EXPECT_TRUE(shown(restored));
    EXPECT_FALSE(shown(main));
    // The position given while the file was still opening holds once it is open, and paused.
    ASSERT_TRUE(waitFor([&] { return restored.MediaPlayer1.currentMedia.duration() > 19; }));
    EXPECT_TRUE(holdsStill(restored.MediaPlayer1));
    // Where the player stood as Save was clicked, to within a seek's precision.
    const double resumed = restored.MediaPlayer1.controls.currentPosition();
    // The resumed position must fall inside the span captured around Save, widened by 0.01 on each
    // side for the seek.
    EXPECT_GE(resumed, saved.from - 0.01);
    EXPECT_LE(resumed, saved.to + 0.01);

    restored.CmdNext.click();
    FrmSrtMake_3 &step3 = *app.find<FrmSrtMake_3>();
    EXPECT_TRUE(shown(step3));
    const std::string srt = app.path("talk.srt");
    app.paths.push_back(srt);
    step3.CmdBrowse.click();
    step3.CmdFinish.click();
    EXPECT_EQ(app.messages.back(), "SRT File Saved!");
    EXPECT_TRUE(sameWithTimesWithin(readBytes(srt),
                                    "1\r\n" + srtTime(start.from) + " --> " + srtTime(end.from) +
                                        "\r\nHello\r\n\r\n",
                                    {start, end}, 0.001));
    EXPECT_TRUE(shown(main));
    main.unload();
}

} // namespace
} // namespace sorvanta
