#pragma once

#include "platform/media_player.h"

namespace sorvanta {

// One operation on a dictation window's player. A player that fails (no file, a file it can't
// play) leaves the window as it is: the user sees the empty player and goes on.
template <class Operation> void playerStep(Operation operation) {
    try {
        operation();
    } catch (const MediaError &) {
    }
}

// The player's position in seconds; -1 when it has none or fails.
inline double positionOf(MediaPlayer &player) {
    double seconds = -1;
    playerStep([&] { seconds = player.controls.currentPosition(); });
    return seconds;
}

inline void seekTo(MediaPlayer &player, double seconds) {
    playerStep([&] { player.controls.setCurrentPosition(seconds); });
}

} // namespace sorvanta
