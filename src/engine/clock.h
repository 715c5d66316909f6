// Time texts of the karaoke formats: minutes and seconds, or hours, minutes and seconds, with a
// fraction of hundredths or milliseconds.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvanta {

// Reads "m:s", "h:m:s", either followed by "." and a fraction of two characters (hundredths,
// stored as hundredths x 10 + `hundredthsBias` ms) or three (milliseconds); without a point the
// milliseconds are 0. Each number is the numeric value of its text, rounded to a whole number;
// with `shortNumbers` each must fit 16 bits. Hours fold into the minutes. False for any other
// form or a value out of its field's range; the fields are then left as they were.
bool parseClock(std::string_view text, int hundredthsBias, bool shortNumbers, std::int32_t &min,
                std::int32_t &sec, std::int16_t &ms);

} // namespace sorvanta
