// The rules of tap timing: the clock sample a tap takes, the order of time tags and the lines that
// a hand-over file gives to time.
#pragma once

#include <string>
#include <vector>

namespace sorvanta {

// A line's time: whole minutes (no upper limit), seconds 0 to 59 and hundredths 0 to 99.
struct TimeTag {
    long minutes = 0;
    int seconds = 0;
    int hundredths = 0;
    bool operator==(const TimeTag &) const = default;
};

// The clock's fields of a playback position in seconds, cut, not rounded, each step in double
// precision: Int(p / 60) minutes, Int(p) - 60 × minutes seconds and Int(100 × (p - Int(p)))
// hundredths. So 12.34 gives 00:12.33, as 100 × (12.34 - 12) falls just below 34: kept, so that
// a tag shows what the clock showed (LrcClock.PositionsGiveTheirClockTextCutNotRounded).
TimeTag clockSample(double seconds);

// Minutes first, then seconds, then hundredths; an equal tag is not before.
bool tagBefore(const TimeTag &a, const TimeTag &b);

// The most lines one timing holds: one slot more for "(End)" fills the table.
inline constexpr int MaxTimedLines = 999;

// The lines of a hand-over file as they are timed: empty lines at the start are dropped and every
// run of empty lines shrinks to one. At most `limit` lines; `cut` tells whether more were left.
std::vector<std::string> linesToTime(const std::vector<std::string> &handedOver, int limit,
                                     bool &cut);

} // namespace sorvanta
