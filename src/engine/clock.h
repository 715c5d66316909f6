// Time texts as readers find them, stored into the time fields of an entry, and as the karaoke
// formats' writers print them.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvanta {

class LineWriter;

// Stores minutes and seconds rounded to whole numbers and milliseconds rounded to 16 bits. False,
// storing nothing, when a value leaves its field's range.
bool storeClock(double minutes, double seconds, double millis, std::int32_t &min, std::int32_t &sec,
                std::int16_t &ms);

// The time texts of the karaoke formats: "m:s" or "h:m:s", either followed by "." and a fraction
// of two characters (hundredths, stored as hundredths x 10 + `hundredthsBias` ms) or three
// (milliseconds); without a point the milliseconds are 0. Each number is the numeric value of its
// text, rounded to a whole number; with `shortNumbers` each must fit 16 bits. Hours fold into the
// minutes. False for any other form or a value out of its field's range, storing nothing.
bool parseClock(std::string_view text, int hundredthsBias, bool shortNumbers, std::int32_t &min,
                std::int32_t &sec, std::int16_t &ms);

// Minutes ("0"-padded to `minWidth` digits), ":" and two-digit seconds of the time normalised as
// writers print it; then, for a `fractionWidth` of 2 or 3, "." and its hundredths or milliseconds.
void appendClock(LineWriter &out, std::int32_t min, std::int32_t sec, std::int16_t ms, int minWidth,
                 int fractionWidth);

} // namespace sorvanta
