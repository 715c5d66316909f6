#pragma once

#include "platform/controls.h"

#include <stdexcept>
#include <string>

namespace sorvanta {

// A file the player can't open or play, or an operation it can't carry out.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The backend's player behind a MediaPlayer control. Any operation may throw MediaError.
class MediaEngine : public ControlView {
public:
    // Opens the file and starts playing it from the beginning by itself.
    virtual void open(const std::string &url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seconds; -1 while nothing is open. A player that reached the end is stopped at 0.
    virtual double position() const = 0;
    // Playback reached the end and the player stands stopped there (at 0) since: nothing has
    // played or sought since.
    virtual bool playedToEnd() const = 0;
    // Seeks while playing, paused or stopped (then play starts there); below 0 means 0.
    virtual void setPosition(double seconds) = 0;
    // Seconds; 0 while nothing is open or the length is not known yet.
    virtual double duration() const = 0;
    virtual void setRate(double rate) = 0;
};

// The media player control, with the operations the windows use, named as the player names them:
//     MediaPlayer1.setURL(path);  MediaPlayer1.controls.play();
//     double p = MediaPlayer1.controls.currentPosition();  MediaPlayer1.settings.setRate(2);
//     double d = MediaPlayer1.currentMedia.duration();
// Failures surface as MediaError. Without a backend it holds its URL and reads -1.
class MediaPlayer : public Control {
public:
    ControlKind kind() const override { return ControlKind::MediaPlayer; }

    const std::string &URL() const { return url_; }
    // Opens the file; playback may start by itself, so a caller that wants silence stops or pauses
    // next. Putting it again starts over from the beginning.
    void setURL(std::string url);

    // Playback reached the end and stands stopped since, until it plays or seeks again.
    bool playedToEnd() const { return engine_ && engine_->playedToEnd(); }

    // Shows the player's own transport controls (play, pause, stop, seek bar).
    bool showControls() const { return showControls_; }
    void setShowControls(bool show);

    class Controls {
    public:
        explicit Controls(MediaPlayer &player) : player_(player) {}
        void play();
        void pause();
        void stop();
        double currentPosition() const;
        void setCurrentPosition(double seconds);

    private:
        MediaPlayer &player_;
    };
    class Settings {
    public:
        explicit Settings(MediaPlayer &player) : player_(player) {}
        double rate() const { return player_.rate_; }
        void setRate(double rate);

    private:
        MediaPlayer &player_;
    };
    class CurrentMedia {
    public:
        explicit CurrentMedia(MediaPlayer &player) : player_(player) {}
        double duration() const;

    private:
        MediaPlayer &player_;
    };

    Controls controls{*this};
    Settings settings{*this};
    CurrentMedia currentMedia{*this};

    // Backend side: the engine is also the control's view.
    MediaEngine *engine() const { return engine_; }
    void setEngine(MediaEngine *engine);

private:
    std::string url_;
    bool showControls_ = false;
    double rate_ = 1;
    MediaEngine *engine_ = nullptr;
};

} // namespace sorvanta
