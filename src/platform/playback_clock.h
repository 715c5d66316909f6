#pragma once

#include <chrono>
#include <optional>

namespace sorvanta {

// The clock of a player whose core plays on threads of its own and tells now and then where it
// is: where playback is heard and seen, to the moment, for the windows' clocks and marks.
//
// - The core's readings come in steps (without a sound device a few times a second, as each block
//   of sound is taken); between them the clock runs on from the last one with the time since, at
//   the rate, but at most kLeadLimitSeconds ahead of it, so that it stands still only when the core
//   really does.
// - After a seek it holds at the target until the core has taken the seek, played from there and
//   its reading has moved on; after a pause or a stop it holds where it was put until the core
//   plays again. A seek the core refuses lets the clock follow the core again at once.
// - Playing on, it never goes back; a reading below 0 (a sound server's, before the first sound is
//   heard) reads as 0; it never reads past the file's length; once playback has reached the end it
//   stands stopped at 0.
//
// It is fed the core's readings and events and the player's orders, each with the moment of a
// monotonic clock, and says when a fresh reading from the core would let it go on; it asks the core
// nothing itself.
class PlaybackClock {
public:
    using Time = std::chrono::steady_clock::time_point;

    // How far the clock runs on from the core's last reading.
    static constexpr double kLeadLimitSeconds = 1.0;

    // A new file: nothing the core read of the one before counts, and it loads paused.
    void startFile();
    // The core has loaded the file. The target of a seek asked before, which the core is now to go
    // to, if there was one.
    std::optional<double> fileLoaded(Time now);
    bool loaded() const { return loaded_; }
    // The file's length in seconds; 0 while it isn't known.
    void setDuration(double seconds) { duration_ = seconds; }
    double duration() const { return duration_; }

    // The core's reading of where it plays, none where it has no position, as of `now`.
    void takeReading(std::optional<double> seconds, Time now);
    // The core's last reading, or where the clock was put while there is none.
    double reading() const;

    // The player plays on, or holds playback.
    void setPaused(bool paused, Time now);
    bool paused() const { return paused_; }
    // A seek: below 0 is 0, past the length is the length. The target the core is to go to now;
    // none while the file loads, as the seek waits for it (fileLoaded gives it then).
    std::optional<double> seek(double seconds, Time now);
    // The core's answer to the last seek: taken, so that its next restart is this seek's; or
    // refused, so that the core plays on where it was and the clock follows it again.
    void seekTaken();
    void seekRefused(Time now);
    // The core has made ready to play from where it now stands (after a seek or the load).
    void restarted();
    void setRate(double rate, Time now);
    // The core has played to the end: playback stands stopped at 0, as after a stop (the player
    // stops the core there), and counts as played to the end until it plays or seeks again.
    void endReached() { ended_ = true; }
    bool playedToEnd() const { return ended_; }

    // The clock holds where it stands until the core's reading moves on from where the core stands
    // now: it wants a reading asked of the core (the baseline), which the player asks as soon as it
    // can, or, after a restart, once every reading the core took before is in.
    void holdUntilCoreMoves();
    bool baselineDue() const { return baseline_ == Baseline::Due; }
    void baselineAsked() { baseline_ = Baseline::Asked; }
    // The core's answer to the baseline question; none where it gave no position.
    void takeBaseline(std::optional<double> seconds, Time now);

    // Where playback is heard and seen now.
    double position(Time now);
    // The core's reading has moved on since playback last (re)started.
    bool coreMovedOn();
    // Since the last position or coreMovedOn, the clock waits for a reading of the core that moved
    // on: one asked now would come sooner than the core's next report of its own.
    bool wantsReading() const { return wantsReading_; }

private:
    enum class Baseline { None, Due, Asked };
    struct Reading {
        bool known = false;
        double seconds = 0;
        Time at;
    };

    bool loaded_ = false;
    bool paused_ = true;
    bool ended_ = false;
    double duration_ = 0;
    double rate_ = 1;
    // A seek the core has not finished yet; taken once the core has answered it.
    bool seeking_ = false;
    bool seekTaken_ = false;
    Baseline baseline_ = Baseline::None;
    // Playing, the core's reading has moved since it last (re)started.
    bool moving_ = false;
    // Where a pause or a seek holds the clock until playback goes on.
    std::optional<double> held_;
    Reading reading_;
    // The core's reading as of the baseline, and where and when the clock last took it up.
    double lastReading_ = -1;
    double anchor_ = 0;
    Time anchoredAt_{};
    // The last position read out while playing on, which the clock never goes back from.
    double lastShown_ = 0;
    bool jumped_ = true;
    bool wantsReading_ = false;
};

} // namespace sorvanta
