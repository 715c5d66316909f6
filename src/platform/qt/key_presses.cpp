/*
 * Tracks each key's held state and whether a press ended before any poll found it down, so that
 * poll then reports it once: press, release, then poll(k, false) gives true, and the next poll
 * gives false.
 */
#include "platform/qt/key_presses.h"

namespace sorvanta {

void KeyPresses::press(int keyCode) {
    Key &key = keys_[keyCode];
    if (key.held)
        return;
    key.held = true;
    // A press heard after a poll already found the key down is that same press and owes no tap.
    key.unfound = !key.foundDown;
}

void KeyPresses::release(int keyCode) {
    Key &key = keys_[keyCode];
    key.tap = key.tap || key.unfound;
    key.held = false;
    key.unfound = false;
    key.foundDown = false;
}

void KeyPresses::releaseAll() {
    for (auto &[code, key] : keys_)
        if (key.held)
            release(code);
}

bool KeyPresses::held(int keyCode) const {
    auto it = keys_.find(keyCode);
    return it != keys_.end() && it->second.held;
}

bool KeyPresses::poll(int keyCode, bool downNow) {
    Key &key = keys_[keyCode];
    const bool down = downNow || key.tap;
    key.tap = false;
    key.foundDown = downNow;
    if (downNow)
        key.unfound = false;
    return down;
}

} // namespace sorvanta
