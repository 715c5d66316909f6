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

} // namespace sorvanta
