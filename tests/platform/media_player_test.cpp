/*
 * Checks MediaPlayer against the fake media the headless app puts behind it, with a length set per
 * path and time moved on by advance(). The fixture shows an empty FrmMedia holding one player,
 * gives song 60 s and other 30 s, and reads the position in seconds through position(). The tests
 * cover -1 with nothing open, setURL starting play by itself and over again, pause, clamped seeks,
 * rate changes, stopping at 0 at the end, failures thrown as MediaError, actions the user makes on
 * the fake, and the end of playback when the window closes.
 */
#include "support/headless_app.h"

#include <gmock/gmock.h>

namespace sorvanta {
namespace {

using State = FakeMedia::State;

class FrmMedia : public Form {
public:
    MediaPlayer MediaPlayer1;
};

class MediaPlayerOperations : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs after the members are built, so the window is already shown; the lengths apply to
        // the setURL calls the tests make later.
        app.setMediaDuration(song, 60);
        app.setMediaDuration(other, 30);
    }
    double position() const { return w.MediaPlayer1.controls.currentPosition(); }

    testing::TestApp app;
    // Members are built in declaration order: app before w, and w before player.
    FrmMedia &w = app.show<FrmMedia>();
    MediaPlayer &player = w.MediaPlayer1;
    const std::string song = "/music/song.mp3";
    const std::string other = "/music/other.wav";
};

TEST_F(MediaPlayerOperations, NothingOpenReadsMinusOne) {
    EXPECT_EQ(position(), -1);
    EXPECT_EQ(player.currentMedia.duration(), 0);
    // Play with nothing open throws nothing here and the position stays -1.
    player.controls.play();
    app.advance(1000);
    EXPECT_EQ(position(), -1);
}

TEST_F(MediaPlayerOperations, OpenSilentlyThenPlayFromTheStart) {
    player.setURL(song);
    player.controls.stop();
    app.advance(2000);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(player.URL(), song);
    EXPECT_EQ(player.currentMedia.duration(), 60);
    player.controls.play();
    app.advance(1500);
    EXPECT_DOUBLE_EQ(position(), 1.5);
}

TEST_F(MediaPlayerOperations, PuttingTheUrlStartsPlayingByItselfAndAgainStartsOver) {
    player.setURL(song);
    app.advance(3000);
    EXPECT_DOUBLE_EQ(position(), 3);
    player.controls.stop();
    // Setting the same URL again starts over from 0, so 250 ms reads 0.25.
    player.setURL(song);
    player.controls.play();
    app.advance(250);
    EXPECT_DOUBLE_EQ(position(), 0.25);
    player.setURL(other);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(player.currentMedia.duration(), 30);
}

TEST_F(MediaPlayerOperations, PauseHoldsAndSeeksWorkPlayingOrPaused) {
    player.setURL(song);
    app.advance(2000);
    player.controls.pause();
    app.advance(5000);
    EXPECT_DOUBLE_EQ(position(), 2);
    player.controls.setCurrentPosition(10.25);
    EXPECT_DOUBLE_EQ(position(), 10.25);
    player.controls.play();
    // Seeking to -3 while playing lands at 0, and 100 ms later it reads 0.1.
    player.controls.setCurrentPosition(-3); // before the start means the start
    app.advance(100);
    EXPECT_DOUBLE_EQ(position(), 0.1);
}

TEST_F(MediaPlayerOperations, RateAppliesFromThenOn) {
    player.setURL(song);
    app.advance(1000);
    player.settings.setRate(0.5);
    app.advance(1000);
    // 1 s at rate 1, then 1 s at 0.5: 1 + 0.5 = 1.5; another second at 4 gives 5.5.
    EXPECT_DOUBLE_EQ(position(), 1.5);
    player.settings.setRate(4);
    app.advance(1000);
    EXPECT_DOUBLE_EQ(position(), 5.5);
    player.setURL(other); // the rate stays with the player
    app.advance(1000);
    EXPECT_DOUBLE_EQ(position(), 4);
}

// Played to the end, the player stands stopped at 0, and says so until it plays or seeks again.
TEST_F(MediaPlayerOperations, AtTheEndThePlayerStopsAtZero) {
    player.setURL(other);
    // From 29.9, 200 ms passes the 30 s end.
    player.controls.setCurrentPosition(29.9);
    EXPECT_FALSE(player.playedToEnd());
    app.advance(200);
    EXPECT_EQ(app.media(player).state(), State::Stopped);
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(player.playedToEnd());
    player.controls.pause();
    player.controls.stop();
    EXPECT_TRUE(player.playedToEnd());
    // A seek clears the end mark but leaves the player stopped; 18 s of play from 12 reaches the
    // end again.
    player.controls.setCurrentPosition(12);
    EXPECT_FALSE(player.playedToEnd());
    EXPECT_EQ(app.media(player).state(), State::Stopped);
    EXPECT_EQ(position(), 12);

    player.controls.play();
    app.advance(18000);
    EXPECT_TRUE(player.playedToEnd());
    player.controls.play();
    EXPECT_FALSE(player.playedToEnd());
    app.advance(500);
    EXPECT_EQ(position(), 0.5);
    player.controls.setCurrentPosition(29.9);
    app.advance(200);
    // Opening another file also clears the end mark.
    player.setURL(song);
    EXPECT_FALSE(player.playedToEnd());
}

TEST_F(MediaPlayerOperations, FailuresReachTheCaller) {
    app.setMediaUnplayable(song);
    player.setURL(song);
    EXPECT_EQ(position(), -1);
    EXPECT_THROW(player.controls.play(), MediaError);
    EXPECT_THROW(player.controls.pause(), MediaError);

    player.setURL(other);
    // fail(Seek) makes only the next seek throw; the retry goes through and reads 5.
    app.media(player).fail(FakeMedia::Op::Seek);
    EXPECT_THROW(player.controls.setCurrentPosition(5), MediaError);
    EXPECT_NO_THROW(player.controls.setCurrentPosition(5));
    EXPECT_EQ(position(), 5);
}

TEST_F(MediaPlayerOperations, TheUserPlaysFromThePlayersOwnControls) {
    player.setURL(song);
    player.controls.stop();
    auto &fake = app.media(player);
    fake.userPlay();
    app.advance(700);
    fake.userPause();
    EXPECT_DOUBLE_EQ(position(), 0.7);
    fake.userSeek(42);
    fake.userPlay();
    app.advance(1000);
    EXPECT_DOUBLE_EQ(position(), 43);
    fake.userStop();
    EXPECT_EQ(fake.state(), State::Stopped);
    // Actions made through the fake move the position but are not recorded in calls().
    EXPECT_THAT(fake.calls(), ::testing::ElementsAre("open " + song, "stop"));
}

TEST_F(MediaPlayerOperations, ClosingTheWindowEndsPlayback) {
    player.setURL(song);
    w.unload();
    // After the window unloads, the app has no media for this player and throws.
    EXPECT_THROW(app.media(player), std::logic_error);
}

} // namespace
} // namespace sorvanta
