// What the two dictation windows (LRC Maker Mode 2 and SRT Maker Mode 2, step 2) share once a line
// is done with: back to marking, the next line starting at a place the player is put.
#pragma once

#include "engine/numbers.h"

#include <string>

namespace sorvanta {

// Back to marking: the segment repeat off, Line Start and Line End on, the finishing button off.
// The next line starts at `at` unless Line Start marks another start: the player goes there, the
// clock shows where it then stands, the start box takes the clock's text and the segment's start
// the position the player reports. The lyric box empties and the end box shows `zeroClock`.
//
// A friend of each window: the player, the clock and the segment are the window's own.
template <class Window>
void resumeMarkingAt(Window &window, float at, const std::string &zeroClock) {
    window.Timer2.setEnabled(false);
    window.CmdStart.setEnabled(true);
    window.CmdEnd.setEnabled(true);
    window.CmdLyricOK.setEnabled(false);
    window.seek(at);
    window.updateClock();
    window.TxtStart.setText(window.LblTime.text());
    window.SegmentStart = single(window.position());
    window.TxtLyric.setText("");
    window.TxtEnd.setText(zeroClock);
}

} // namespace sorvanta
