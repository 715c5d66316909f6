// The start and end marks of SRT Maker Mode 1 and the files made from them: the progress file
// rewritten at each end mark, and the SRT file.
#pragma once

#include <compare>
#include <string>
#include <vector>

namespace sorvanta {

// A playback position split into whole hours, minutes (0 to 59), seconds (0 to 59) and milliseconds
// (0 to 999), each cut, not rounded. Marks compare hours first, then minutes, seconds and
// milliseconds.
struct SrtMark {
    long hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    auto operator<=>(const SrtMark &) const = default;
};

// The fields of a position in seconds, in double precision: 3725.5 gives 1, 2, 5, 500; 12.34 gives
// 12 seconds and 339 milliseconds, since 12.34 - 12 falls just below 0.34.
SrtMark splitPosition(double seconds);

// The SRT time text: hours ":" minutes ":" seconds "," milliseconds, "01:02:05,500".
std::string srtTimeText(const SrtMark &mark);

// The window holds at most this many lines: its table has room for one more, the end marker.
inline constexpr int MaxSrtLines = 4999;

// Of the lines 1 to `count` (index 0 unused), the last whose start is strictly earlier than `at`;
// 0 when none is.
int lastStartBefore(const std::vector<SrtMark> &starts, int count, const SrtMark &at);

// The progress file: for each of lines 1 to `count`, its start's four fields and its end's four,
// each a work-file number on a line of its own, then its text.
std::string progressFileText(const std::vector<std::string> &texts,
                             const std::vector<SrtMark> &starts, const std::vector<SrtMark> &ends,
                             int count);

// The SRT file of lines 1 to `count`: for each, its number, the time line, its text and an empty
// line; every line ended by CR LF.
std::string srtFileText(const std::vector<std::string> &texts, const std::vector<SrtMark> &starts,
                        const std::vector<SrtMark> &ends, int count);

} // namespace sorvanta
