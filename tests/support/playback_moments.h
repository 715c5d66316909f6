#pragma once

// The moments at which a window on real playback takes its times (see timed_text.h).

#include "platform/controls.h"
#include "support/timed_text.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace sorvanta::testing {

// The moment of a click, or of whatever the test does at once: from the window's clock as it
// shows, to the player's position read around it.
inline Moment momentOf(const Label &clock, MediaPlayer &player, const std::function<void()> &act) {
    const double from = clockSeconds(clock.text());
    const double before = player.controls.currentPosition();
    act();
    return {from, std::max(before, player.controls.currentPosition())};
}

// A window's poll of the function keys, watched: the moment of a key runs from the window's clock
// as it shows when the key goes down to the player's position around the poll that takes the key
// (the greater of the readings before and after it, for a poll that moves the player back after it
// took its time). Polls that run inside that poll, while it shows a message, are not it.
class WatchedKeyPoll {
public:
    WatchedKeyPoll(Timer &poll, MediaPlayer &player) {
        poll.onTimer = [state = state_, &player, original = poll.onTimer] {
            if (!state->armed) {
                original();
                return;
            }
            state->armed = false;
            const double before = player.controls.currentPosition();
            original();
            state->moment.to = std::max(before, player.controls.currentPosition());
        };
    }

    // Call as the key goes down: the next poll is the one that takes it.
    void keyDown(const Label &clock) {
        state_->moment = {clockSeconds(clock.text()), 0};
        state_->armed = true;
    }
    // Once the window has acted on the key.
    Moment moment() const { return state_->moment; }

private:
    struct State {
        bool armed = false;
        Moment moment;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace sorvanta::testing
