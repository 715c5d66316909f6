// The time rules of subtitle timing: an entry's stored fields as working seconds and back, and the
// overlap pass of the save.
#pragma once

#include "engine/engine.h"
#include "platform/types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sorvanta {

// Minutes (hours folded in), seconds and milliseconds as the entry fields hold them.
struct StoredTime {
    std::int32_t min = 0;
    std::int32_t sec = 0;
    std::int16_t ms = 0;
    bool operator==(const StoredTime &) const = default;
};

// The stored fields as seconds in single precision, as the timing window works with them.
float workingSeconds(std::int32_t min, std::int32_t sec, std::int16_t ms);

// A working time written back into the fields: whole minutes and seconds, the fraction rounded to
// the nearest millisecond (a tie to the even one), 1000 ms carried into the seconds and 60 seconds
// into the minutes, so that 12.9997 s is 0:13.000. Every step in single precision. A time below
// zero is stored as 0:00.000.
StoredTime storedTime(float seconds);

// The stored fields as the window shows them, hours:minutes:seconds.milliseconds.
std::string storedTimeText(std::int32_t min, std::int32_t sec, std::int16_t ms);

// Entries 1 to count that end before they start, which a player never shows, end one second after
// their start, as the timing window ends such an entry once it has shown it. Run by the save for
// the entries the user never went to.
void endReversedEntries(std::vector<Entry> &entries, int count);

// The overlap pass over entries 1 to count. A pair overlaps when the earlier entry's end is
// strictly after the later one's start (both in single precision). The first overlapping pair asks
// once; the answer holds for the whole pass:
//   Yes     the later entry starts 10 ms after the earlier one ends; its end stays, unless it
//           would then end before it starts (it lay wholly inside the earlier one): then it keeps
//           its length, delayed whole,
//   No      the earlier entry ends 10 ms before the later one starts (its start stays), never
//           before 0:00.000; where that end would come before its own start (entries out of
//           order), the pair stays as it was,
//   Cancel  (or any other answer) nothing is changed from there on.
// The pass makes no entry end before it starts. Each pair is judged on the times it has when its
// turn comes: only a delayed later entry's end is then other than before the pass.
void resolveOverlaps(std::vector<Entry> &entries, int count, const std::function<Answer()> &ask);

} // namespace sorvanta
