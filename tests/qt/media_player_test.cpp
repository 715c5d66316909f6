#include "platform/qt/media_player.h"
#include "support/qt_app.h"
#include "support/wav_file.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace sorvanta {
namespace {

using testing::runEvents;
using testing::waitFor;
using testing::writeWav;

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        wav_ = dir_.filePath("tone.wav").toStdString();
        writeWav(wav_, 6.0);
    }

    // Opens the tone paused, so that it has loaded but does not play.
    void openPaused() {
        player_.open(wav_);
        player_.pause();
        ASSERT_TRUE(waitFor([&] { return player_.duration() > 0; }));
    }

    // How far playback moves against the wall clock over about a second.
    double speed() {
        const double from = player_.position();
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(waitFor([&] { return player_.position() > from + 0.8; }));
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
    EXPECT_NEAR(player_.duration(), 6.0, 0.05);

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
    player_.setPosition(5.5);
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

TEST_F(MediaPlayerTest, FileThatCannotBePlayedFails) {
    struct Case {
        const char *name;
        const char *content; // nullptr: the file does not exist
    };
    for (const Case &c : {Case{"missing.wav", nullptr}, Case{"notes.wav", "just some text\r\n"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.filePath(c.name).toStdString();
        if (c.content)
            std::ofstream(path) << c.content;
        player_.open(path);
        ASSERT_TRUE(waitFor([&] { return !player_.failure().empty(); }));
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

} // namespace
} // namespace sorvanta
