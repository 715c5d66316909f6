// LRC Maker Mode 2, step 2: dictation. The user plays the audio with the player's own controls,
// marks where a line starts and ends, types it while the window repeats that stretch, and finishes
// it; the finished lines go to step 3 through the work file.
#pragma once

#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// The clock text of a position in seconds, each field computed in single precision and cut:
// 12.34 shows 00:12.34 (in double precision it would show 00:12.33). A position below zero (no
// media open) shows 00:00.00.
std::string dictationClockText(float position);

class FrmLrcMake_2 : public Form {
public:
    // Entries made at most, music entries included.
    static constexpr int MaxEntries = 2000;

    FrmLrcMake_2();

    Label LblTimeTip;
    Label LblTime;
    Label LblStartTip;
    TextBox TxtStart;
    Label LblEndTip;
    TextBox TxtEnd;
    Button CmdStart;
    Button CmdEnd;
    TextBox TxtLyric;
    Button CmdLyricBrowse;
    Button CmdLyricOK;
    Label LblTip2;
    MediaPlayer MediaPlayer1;
    Button CmdNext;
    // The text of every finished entry, in order: what the picker offers.
    ListBox ListLrc;
    Timer Timer1;
    Timer Timer2;

    // The finished entries, each a time tag followed by its text.
    const std::vector<std::string> &entries() const { return LrcLines; }

private:
    template <class Window>
    friend void resumeMarkingAt(Window &window, float at, const std::string &zeroClock);

    void load();
    void askToLeave(bool &cancel);
    void leave();
    void updateClock();
    void lineStart();
    void lineEnd();
    void repeatSegment();
    void lineFinished();
    void openPicker();
    void allDone();
    // False, after saying so, when the entries are full.
    bool roomForEntry();

    // The player's position; -1 when it has none.
    double position();
    void seek(double seconds);

    float SegmentStart = 0;
    float SegmentEnd = 0;
    std::vector<std::string> LrcLines;
    bool StepDone = false;
};

} // namespace sorvanta
