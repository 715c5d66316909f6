#include "platform/qt/media_player.h"
#include "platform/qt/mpv_library.h"
#include "support/gst_media.h"
#include "support/qt_app.h"
#include "support/wav_file.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace sorvanta {
namespace {

using testing::runEvents;
using testing::waitFor;
using testing::writeSolidVideo;
using testing::writeWav;

// Ten seconds of a red picture with a tone, as WebM (VP8 with a key frame every two seconds, and
// Vorbis), made once for the tests that play a video with sound; empty where it could not be made.
const QString &redVideoWithSound() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString made = dir.filePath("red.webm");
        return testing::makeMedia(made,
                                  "videotestsrc num-buffers=250 pattern=red ! "
                                  "video/x-raw,width=640,height=360,framerate=25/1 ! "
                                  "vp8enc deadline=1 keyframe-max-dist=50 ! webmmux name=mux ! "
                                  "filesink location=@ audiotestsrc num-buffers=440 ! "
                                  "audioconvert ! vorbisenc ! mux.")
                   ? made
                   : QString();
    }();
    return path;
}

// Thirty seconds of slides, a picture every ten seconds, with a tone or without sound: made once
// for the tests that play them; empty where they could not be made.
const QString &slides(bool withSound) {
    static QTemporaryDir dir;
    static const QString made[2] = {
        [] {
            const QString path = dir.filePath("slides.webm");
            return testing::makeMedia(path, "videotestsrc num-buffers=3 pattern=red ! "
                                            "video/x-raw,width=320,height=240,framerate=1/10 ! "
                                            "vp8enc deadline=1 ! webmmux ! filesink location=@")
                       ? path
                       : QString();
        }(),
        [] {
            const QString path = dir.filePath("slides-with-sound.webm");
            return testing::makeMedia(path, "videotestsrc num-buffers=3 pattern=red ! "
                                            "video/x-raw,width=320,height=240,framerate=1/10 ! "
                                            "vp8enc deadline=1 ! webmmux name=mux ! "
                                            "filesink location=@ audiotestsrc num-buffers=1300 ! "
                                            "audioconvert ! vorbisenc ! mux.")
                       ? path
                       : QString();
        }()};
    return made[withSound ? 1 : 0];
}

bool showsRed(QWidget *area) {
    const QImage shot = area->grab().toImage();
    const QColor c = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        wav_ = dir_.filePath("tone.wav").toStdString();
        writeWav(wav_, 20.0);
    }

    // Opens the tone paused, so that it has loaded but does not play.
    void openPaused() {
        player_.open(wav_);
        player_.pause();
        ASSERT_TRUE(waitFor([&] { return player_.duration() > 0; }));
    }

    // How far playback moves against the wall clock over about a second.
    // How far playback moves against the wall clock over a second and a half, once a change of
    // rate has reached the sound.
    double speed() {
        runEvents(300);
        const double from = player_.position();
        QElapsedTimer clock;
        clock.start();
        runEvents(1500);
        return (player_.position() - from) / (static_cast<double>(clock.elapsed()) / 1000.0);
    }

    QTemporaryDir dir_;
    std::string wav_;
    QtMediaPlayer player_;
};

TEST_F(MediaPlayerTest, NothingOpenHasNoPosition) {
    EXPECT_EQ(player_.position(), -1.0);
    player_.setPosition(3.0);
    player_.play();
    EXPECT_EQ(player_.position(), -1.0);
    EXPECT_EQ(player_.duration(), 0.0);
}

TEST_F(MediaPlayerTest, PlaysPausesSeeksAndReportsDuration) {
    player_.open(wav_);
    EXPECT_EQ(player_.url(), wav_);
    ASSERT_TRUE(waitFor([&] { return player_.position() > 0.3; }));
    EXPECT_NEAR(player_.duration(), 20.0, 0.05);

    player_.pause();
    runEvents(200);
    const double held = player_.position();
    runEvents(500);
    EXPECT_EQ(player_.position(), held);

    player_.setPosition(4.25);
    ASSERT_TRUE(waitFor([&] { return std::abs(player_.position() - 4.25) < 0.01; }));
    runEvents(300);
    EXPECT_NEAR(player_.position(), 4.25, 0.01);

    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() > 4.5; }));
    player_.stop();
    ASSERT_TRUE(waitFor([&] { return player_.position() == 0.0; }));
    player_.setPosition(1.5);
    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() > 1.6; }));
    EXPECT_TRUE(player_.failure().empty());
}

// From the first moment, with a sound server or without: the clock keeps time with the wall clock.
TEST_F(MediaPlayerTest, PlaysInRealTimeFromTheStart) {
    player_.open(wav_);
    QElapsedTimer clock;
    clock.start();
    runEvents(2500);
    const double played = static_cast<double>(clock.elapsed()) / 1000.0;
    EXPECT_GT(player_.position(), played - 0.7);
    EXPECT_LT(player_.position(), played + 0.3);
}

TEST_F(MediaPlayerTest, SeekBeforeLoadingIsAppliedOnceLoaded) {
    player_.open(wav_);
    player_.pause();
    player_.setPosition(3.5);
    EXPECT_DOUBLE_EQ(player_.position(), 3.5);
    ASSERT_TRUE(waitFor([&] { return player_.duration() > 0; }));
    runEvents(300);
    EXPECT_NEAR(player_.position(), 3.5, 0.01);
    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() > 3.7; }));
}

TEST_F(MediaPlayerTest, RateTwoPlaysFaster) {
    openPaused();
    player_.play();
    const double normal = speed();
    player_.setRate(2.0);
    const double doubled = speed();
    EXPECT_GT(doubled, normal * 1.4);
}

TEST_F(MediaPlayerTest, PlaybackToTheEndReadsZero) {
    openPaused();
    player_.setPosition(19.5);
    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() == 0.0; }));
    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() > 0.2; }));
}

TEST_F(MediaPlayerTest, PuttingThePathAgainStartsOver) {
    openPaused();
    player_.setPosition(4.0);
    ASSERT_TRUE(waitFor([&] { return player_.position() > 3.9; }));
    player_.open(wav_);
    // Playing on from 4 s never comes back below it; only starting over does, however slow
    // the machine is to deliver the events.
    EXPECT_TRUE(waitFor([&] {
        const double at = player_.position();
        return at >= 0.0 && at < 3.9;
    }));
}

// A WebM cut where its first cluster of frames begins: its header names the tracks and the length,
// but nothing of them follows. False where the video could not be made.
bool writeHeaderOnly(const std::string &path) {
    QFile video(redVideoWithSound());
    if (redVideoWithSound().isEmpty() || !video.open(QIODevice::ReadOnly))
        return false;
    const QByteArray whole = video.readAll();
    const qsizetype cluster = whole.indexOf(QByteArray("\x1F\x43\xB6\x75", 4));
    std::ofstream(path, std::ios::binary).write(whole.constData(), cluster);
    return cluster > 0;
}

// The failure is known when open returns, so that the window's own handling runs at once.
TEST_F(MediaPlayerTest, FileThatCannotBePlayedFailsInOpen) {
    struct Case {
        const char *name;
        const char *content; // nullptr: the file does not exist, or made by make
        std::function<bool(const std::string &)> make = nullptr;
    };
    const auto silence = [](const std::string &path) { return writeWav(path, 0.0), true; };
    const auto subtitlesOnly = [this](const std::string &path) {
        const QString text = dir_.filePath("lines.srt");
        std::ofstream(text.toStdString()) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n";
        return testing::makeMedia(QString::fromStdString(path),
                                  "filesrc location=" + text +
                                      " ! subparse ! matroskamux ! filesink location=@");
    };
    for (const Case &c :
         {Case{"missing.wav", nullptr}, Case{"notes.wav", "just some text\r\n"},
          Case{"song.mp3", "ID3 but no sound at all"}, Case{"empty.ogg", ""},
          Case{"lyrics.txt", "Line one of the song\r\nLine two\r\n"},
          Case{"list.m3u", "#EXTM3U\r\ntone.wav\r\n"},
          // Files that load but hold nothing to play.
          Case{"silence.wav", nullptr, silence}, Case{"header.webm", nullptr, writeHeaderOnly},
          Case{"subtitles.mkv", nullptr, subtitlesOnly}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.filePath(c.name).toStdString();
        if (c.content)
            std::ofstream(path) << c.content;
        if (c.make && !c.make(path)) {
            ADD_FAILURE() << "could not make the file with gst-launch-1.0";
            continue;
        }
        EXPECT_THROW(player_.open(path), MediaError);
        EXPECT_FALSE(player_.failure().empty());
        EXPECT_THROW(player_.play(), MediaError);
        EXPECT_THROW(player_.pause(), MediaError);
        EXPECT_THROW(player_.setPosition(1), MediaError);
        EXPECT_NO_THROW(player_.stop());
        EXPECT_EQ(player_.position(), -1.0);
        EXPECT_EQ(player_.url(), path);
    }
    player_.open(wav_);
    EXPECT_TRUE(player_.failure().empty());
    ASSERT_TRUE(waitFor([&] { return player_.position() > 0.1; }));
}

// The makers' rewind: a jump back while playing, again and again; after each the position reads
// the place jumped to and moves on from it.
TEST_F(MediaPlayerTest, PositionMovesOnAfterEveryJumpBackWhilePlaying) {
    player_.open(wav_);
    ASSERT_TRUE(player_.failure().empty());
    player_.setPosition(6.0);
    for (int jump = 0; jump < 8; ++jump) {
        SCOPED_TRACE(jump);
        ASSERT_TRUE(waitFor([&] { return player_.position() > 6.0 + 0.3; }, 5000));
        const double back = player_.position() - 2.0;
        player_.setPosition(back);
        EXPECT_NEAR(player_.position(), back, 0.1);
        ASSERT_TRUE(waitFor([&] { return player_.position() > back + 0.2; }, 5000));
        player_.setPosition(6.0);
    }
    // Playing on, the clock never reads less than it read before.
    double last = player_.position();
    for (int read = 0; read < 50; ++read) {
        runEvents(10);
        const double now = player_.position();
        EXPECT_GE(now, last);
        last = now;
    }
}

// A seek while paused reads exactly where it went, and playback goes on from there.
TEST_F(MediaPlayerTest, SeekWhilePausedIsExact) {
    player_.open(wav_);
    player_.pause();
    for (double target : {12.345, 0.5, 3.001, 19.999}) {
        SCOPED_TRACE(target);
        player_.setPosition(target);
        runEvents(200);
        EXPECT_DOUBLE_EQ(player_.position(), target);
    }
    player_.setPosition(12.345);
    runEvents(200);
    player_.play();
    ASSERT_TRUE(waitFor([&] { return player_.position() > 12.5; }));
    EXPECT_LT(player_.position(), 13.5);
    player_.pause();
    const double held = player_.position();
    runEvents(300);
    EXPECT_DOUBLE_EQ(player_.position(), held);
}

TEST_F(MediaPlayerTest, RateHalfPlaysAtHalfSpeed) {
    openPaused();
    player_.play();
    const double normal = speed();
    player_.setRate(0.5);
    const double half = speed();
    EXPECT_GT(half, normal * 0.3);
    EXPECT_LT(half, normal * 0.7);
}

// A video of one colour shows that colour in the video area.
TEST_F(MediaPlayerTest, VideoFramesAppearInTheVideoArea) {
    const std::string video = dir_.filePath("red.y4m").toStdString();
    writeSolidVideo(video, 64, 48, 50, {81, 90, 240}); // red in studio-range Y'CbCr
    player_.resize(320, 240);
    player_.show();
    player_.open(video);
    ASSERT_TRUE(player_.failure().empty());
    ASSERT_TRUE(waitFor([&] { return showsRed(player_.videoWidget()); }));
    player_.release();
    EXPECT_EQ(player_.position(), -1.0);
}

// A player that doesn't show plays a video's sound alone, and jumps in it as quickly as in a song;
// once it shows, the picture comes.
TEST_F(MediaPlayerTest, HiddenPlayerLeavesThePictureUndecodedUntilItShows) {
    if (redVideoWithSound().isEmpty())
        GTEST_SKIP() << "no video could be made: gst-launch-1.0 with vp8enc and webmmux is needed";
    player_.resize(320, 240);
    player_.open(redVideoWithSound().toStdString());
    ASSERT_TRUE(player_.failure().empty());
    EXPECT_FALSE(player_.decodesVideo());
    for (double back : {6.0, 4.0, 2.0}) {
        player_.setPosition(back);
        ASSERT_TRUE(waitFor([&] { return player_.position() > back + 0.2; }, 5000));
    }
    EXPECT_FALSE(player_.decodesVideo());

    player_.show();
    ASSERT_TRUE(waitFor([&] { return player_.decodesVideo(); }, 5000));
    ASSERT_TRUE(waitFor([&] { return showsRed(player_.videoWidget()); }, 5000));
    player_.hide();
    ASSERT_TRUE(waitFor([&] { return !player_.decodesVideo(); }, 5000));
    // Sized for its bar alone, as in a window that shows only the player's controls.
    player_.show();
    player_.resize(320, 30);
    ASSERT_TRUE(waitFor([&] { return !player_.decodesVideo(); }, 5000));
    EXPECT_FALSE(player_.videoWidget()->isVisible());
    player_.resize(320, 240);
    ASSERT_TRUE(waitFor([&] { return player_.decodesVideo(); }, 5000));
    EXPECT_TRUE(player_.failure().empty());
}

// A video without sound is timed by its picture even where it doesn't show.
TEST_F(MediaPlayerTest, HiddenPlayerDecodesTheVideoOfAFileWithoutSound) {
    const std::string video = dir_.filePath("red.y4m").toStdString();
    writeSolidVideo(video, 64, 48, 100, {81, 90, 240});
    player_.open(video);
    ASSERT_TRUE(player_.failure().empty());
    EXPECT_TRUE(player_.decodesVideo());
    ASSERT_TRUE(waitFor([&] { return player_.position() > 0.5; }, 5000));
}

// After a jump while a video plays, the clock reads the place jumped to until the core itself
// plays from there: a mark taken meanwhile is never ahead of what is seen and heard.
TEST_F(MediaPlayerTest, ShownVideosClockHoldsAtTheTargetUntilTheCorePlaysOn) {
    if (redVideoWithSound().isEmpty())
        GTEST_SKIP() << "no video could be made: gst-launch-1.0 with vp8enc and webmmux is needed";
    player_.resize(320, 240);
    player_.show();
    player_.open(redVideoWithSound().toStdString());
    ASSERT_TRUE(player_.failure().empty());
    ASSERT_TRUE(player_.decodesVideo());
    for (int jump = 0; jump < 4; ++jump) {
        SCOPED_TRACE(jump);
        player_.setPosition(7.0);
        ASSERT_TRUE(waitFor([&] { return player_.position() > 7.3; }, 5000));
        // Back into the middle of the two seconds between key frames.
        const double back = player_.position() - 2.0;
        player_.setPosition(back);
        // The core's reading has moved on once it reads a little past the place jumped to; before
        // the core takes the seek it still reads where it was, two seconds later.
        const auto coreMovedOn = [&] {
            const double core = player_.corePosition();
            return core > back + 0.001 && core < back + 1.0;
        };
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const double clock = player_.position();
            // Asked after the clock: a clock that moved on must have moved with the core.
            if (coreMovedOn())
                break;
            ASSERT_EQ(clock, back) << "the clock ran ahead of the core";
            ASSERT_LT(waited.elapsed(), 5000) << "the core did not play on";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        ASSERT_TRUE(waitFor([&] { return player_.position() > back + 0.2; }, 5000));
    }
}

// A video of slides plays as a film does, whether its picture shows or not: from its start, in
// step with the wall clock between its pictures, and from the very place a jump goes to rather than
// from the next picture, ten seconds on.
TEST_F(MediaPlayerTest, VideoOfSlidesPlaysFromWhereItIsPutInRealTime) {
    for (const bool withSound : {true, false})
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string(withSound ? "with sound" : "without sound") +
                         (shown ? ", shown" : ", hidden"));
            if (slides(withSound).isEmpty()) {
                ADD_FAILURE() << "could not make the video with gst-launch-1.0";
                continue;
            }
            QtMediaPlayer player;
            player.resize(320, 240);
            player.setVisible(shown);
            player.open(slides(withSound).toStdString());
            ASSERT_TRUE(player.failure().empty());
            EXPECT_LT(player.position(), 0.5);
            QElapsedTimer clock;
            clock.start();
            runEvents(2000);
            double played = static_cast<double>(clock.elapsed()) / 1000.0;
            EXPECT_GT(player.position(), played - 0.7);
            EXPECT_LT(player.position(), played + 0.5);

            player.setPosition(13.5);
            ASSERT_TRUE(waitFor([&] { return player.position() > 13.6; }, 5000));
            clock.restart();
            runEvents(1000);
            played = static_cast<double>(clock.elapsed()) / 1000.0;
            EXPECT_GT(player.position(), 13.6 + played - 0.7);
            EXPECT_LT(player.position(), 13.6 + played + 0.5);
        }
}

// Whatever sound output the machine has or lacks, opening and playing a file prints nothing on the
// terminal: without a sound card the card's library printed eight lines of errors at every open.
TEST_F(MediaPlayerTest, PlayingPrintsNothingOnTheTerminal) {
    QTemporaryDir logDir;
    const QByteArray log = logDir.filePath("stderr.txt").toLocal8Bit();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int captured = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(captured, 0);
    ::dup2(captured, STDERR_FILENO);
    player_.open(wav_);
    const bool played = waitFor([&] { return player_.position() > 0.3; }, 5000);
    player_.setPosition(5.0);
    runEvents(200);
    player_.release();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(captured);
    EXPECT_TRUE(played);
    std::ifstream printed(log.constData());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), "");
}

// Where libmpv can't be loaded, opening a file fails as for a file that can't be played, and the
// program goes on; once it can be loaded, files play.
TEST_F(MediaPlayerTest, LibraryThatCannotBeLoadedFailsOpen) {
    setMpvLibraryFile("libmpv-not-installed.so.0");
    EXPECT_THROW(player_.open(wav_), MediaError);
    EXPECT_FALSE(player_.failure().empty());
    EXPECT_THROW(player_.play(), MediaError);
    EXPECT_EQ(player_.position(), -1.0);
    EXPECT_EQ(player_.duration(), 0.0);
    setMpvLibraryFile("");
    player_.open(wav_);
    EXPECT_TRUE(player_.failure().empty());
    ASSERT_TRUE(waitFor([&] { return player_.position() > 0.1; }));
}

} // namespace
} // namespace sorvanta
