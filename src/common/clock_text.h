#pragma once

#include <string>

namespace sorvanta {

// The clock texts of the maker, timing and display windows, and the LRC time tag. Each window
// computes the fields from its position in its own precision; these only write them.

// The latest time a clock shows: 2^53 seconds, the last whole second that double precision holds
// exactly. A later time (a jump to 1e38 s) shows as this one, so that no field overflows its
// integer (DisplayRules.ClockTextCutsEachField).
inline constexpr double LatestClockSeconds = 9007199254740992.0;

// Minutes ":" seconds "." hundredths, each field with a "0" in front when it is below 10 (minutes
// may have three or more digits): "01:05.06". The LRC clock text.
std::string lrcClockText(long minutes, int seconds, int hundredths);

// The LRC time tag: the LRC clock text in brackets, "[01:05.06]".
std::string formatTimeTag(long minutes, int seconds, int hundredths);

// Hours ":" minutes ":" seconds "." milliseconds, hours to seconds with a "0" in front below 10
// (hours may have more digits), milliseconds filled to three digits: "01:02:05.250". The SRT clock
// text; the SRT time text has a comma in place of the point.
std::string srtClockText(long hours, int minutes, int seconds, int milliseconds);

// The SRT clock text of t seconds, computed in single precision as the dictation and timing windows
// keep their times: 1.5 - 0.1 gives "00:00:01.399" and 12.34 gives "00:00:12.340" (double
// precision would give .339). Fractions are cut, not rounded. A time below zero (no media open)
// shows the zero clock text rather than negative fields, and a time past the latest clock time
// shows that time.
std::string formatTime(float t);

} // namespace sorvanta
