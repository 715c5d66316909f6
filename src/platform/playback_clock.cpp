#include "platform/playback_clock.h"

#include <algorithm>

namespace sorvanta {

namespace {

double secondsBetween(PlaybackClock::Time from, PlaybackClock::Time to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

void PlaybackClock::startFile() {
    // The rate stays: it is the player's setting, not the file's.
    const double rate = rate_;
    *this = PlaybackClock{};
    rate_ = rate;
}

std::optional<double> PlaybackClock::fileLoaded(Time now) {
    loaded_ = true;
    if (!held_)
        return std::nullopt;
    return seek(*held_, now);
}

void PlaybackClock::takeReading(std::optional<double> seconds, Time now) {
    reading_ = Reading{seconds.has_value(), std::max(seconds.value_or(0.0), 0.0), now};
}

double PlaybackClock::reading() const {
    return reading_.known ? reading_.seconds : anchor_;
}

void PlaybackClock::setPaused(bool paused, Time now) {
    if (paused_ == paused)
        return;
    if (!paused) {
        // Playing on from where the clock stood, which it holds until the core's reading moves.
        anchor_ = held_.value_or(reading());
        anchoredAt_ = now;
        held_.reset();
        jumped_ = true;
        ended_ = false;
        holdUntilCoreMoves();
    }
    paused_ = paused;
}

std::optional<double> PlaybackClock::seek(double seconds, Time now) {
    if (!(seconds > 0))
        seconds = 0;
    if (duration_ > 0)
        seconds = std::min(seconds, duration_);
    if (paused_ || !loaded_)
        held_ = seconds;
    anchor_ = seconds;
    anchoredAt_ = now;
    moving_ = false;
    jumped_ = true;
    ended_ = false;
    // Before the file has loaded the seek waits for it.
    if (!loaded_)
        return std::nullopt;
    seeking_ = true;
    seekTaken_ = false;
    return seconds;
}

void PlaybackClock::seekTaken() {
    seekTaken_ = true;
}

void PlaybackClock::seekRefused(Time now) {
    // The core plays on, or stands, where it was: the clock takes up its last reading again.
    seeking_ = false;
    held_.reset();
    jumped_ = true;
    if (reading_.known) {
        anchor_ = reading_.seconds;
        anchoredAt_ = reading_.at;
        lastReading_ = reading_.seconds;
    } else {
        anchoredAt_ = now;
    }
    moving_ = !paused_ && reading_.known;
}

void PlaybackClock::restarted() {
    // The seek is done: the clock holds at its target until the core's reading moves on from
    // where it now stands.
    if (seeking_ && seekTaken_) {
        seeking_ = false;
        holdUntilCoreMoves();
    }
}

void PlaybackClock::setRate(double rate, Time now) {
    if (loaded_ && !paused_) {
        anchor_ = position(now);
        anchoredAt_ = now;
    }
    rate_ = rate;
}

void PlaybackClock::holdUntilCoreMoves() {
    moving_ = false;
    baseline_ = Baseline::Due;
}

void PlaybackClock::takeBaseline(std::optional<double> seconds, Time now) {
    if (seconds)
        takeReading(seconds, now);
    baseline_ = Baseline::None;
    lastReading_ = reading();
}

bool PlaybackClock::coreMovedOn() {
    wantsReading_ = false;
    if (baseline_ != Baseline::None)
        return false;
    if (reading_.known && reading_.seconds != lastReading_)
        return true;
    // The core tells its reading as it plays a new frame or block of sound; asked, it answers with
    // where it is heard and seen to the moment, so that the clock goes on as soon as the core does.
    wantsReading_ = true;
    return false;
}

double PlaybackClock::position(Time now) {
    wantsReading_ = false;
    if (paused_)
        return held_ ? *held_ : reading();
    // While a seek goes on the clock holds at its target, and after it, or after a pause, until the
    // core plays again: its reading moves. It runs on from the reading as of when it came.
    if (!seeking_ && coreMovedOn()) {
        lastReading_ = reading_.seconds;
        anchor_ = reading_.seconds;
        anchoredAt_ = reading_.at;
        moving_ = true;
    }
    if (!moving_)
        anchoredAt_ = now;
    double at = anchor_ + std::min(secondsBetween(anchoredAt_, now), kLeadLimitSeconds) * rate_;
    // The core's readings come in steps; playing on, the clock never goes back.
    if (!jumped_)
        at = std::max(at, lastShown_);
    if (duration_ > 0)
        at = std::min(at, duration_);
    jumped_ = false;
    lastShown_ = at;
    return at;
}

} // namespace sorvanta
