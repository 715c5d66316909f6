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

// An entry's length in whole milliseconds of its stored fields: below zero for one that ends before
// it starts, zero for one of no length; neither shows to anyone. Whole milliseconds, not single
// precision: past 16,384 s (4 h 33 min) a single no longer tells one millisecond from the next, and
// an entry that ends a millisecond before it starts would pass as one of no length.
std::int64_t lengthMs(const Entry &e);

// Entries 1 to count that end before they start end 1000 ms after their start, as the timing window
// ends such an entry once it has shown it. Run by the save for the entries the user never went to.
// An entry of no length stays as it is.
void endReversedEntries(std::vector<Entry> &entries, int count);

// The overlap pass over entries 1 to count, none of which ends before it starts. A pair overlaps
// when the earlier entry's end is strictly after the later one's start, in whole milliseconds. The
// first overlapping pair asks once; the answer holds for the whole pass:
//   Yes     the later entry starts 10 ms after the earlier one ends; its end stays, unless it
//           would then end at or before its new start (it lay wholly inside the earlier one, or
//           ended within 10 ms after it): then it keeps its length, delayed whole,
//   No      the earlier entry ends 10 ms before the later one starts (its start stays), never
//           before 0:00.000; where that end would come at or before its own start (entries out of
//           order, or a later entry that starts within 10 ms of the earlier one's start), the pair
//           stays as it was,
//   Cancel  (or any other answer) nothing is changed from there on.
// An entry of no length shows to no one whatever its times: Yes leaves such a later entry as it
// is. So the pass leaves no entry that ends before it starts, and makes none of no length. Each
// pair is judged on the times it has when its turn comes: only a delayed later entry's end is then
// other than before the pass.
void resolveOverlaps(std::vector<Entry> &entries, int count, const std::function<Answer()> &ask);

} // namespace sorvanta
