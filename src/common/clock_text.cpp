/*
 * Builds clock texts from time fields: LRC "mm:ss.hh", the same in brackets as a time tag, and SRT
 * "hh:mm:ss.mmm", which formatTime derives from a float of seconds.
 */
#include "common/clock_text.h"

#include <algorithm>
#include <cmath>

namespace sorvanta {

namespace {

// A field with a "0" in front when it is below 10.
std::string twoDigits(long value) {
    // Only values below 10 are padded, so 7 gives "07", 123 stays "123" and -5 stays "-5".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string lrcClockText(long minutes, int seconds, int hundredths) {
    return twoDigits(minutes) + ":" + twoDigits(seconds) + "." + twoDigits(hundredths);
}

std::string formatTimeTag(long minutes, int seconds, int hundredths) {
    return "[" + lrcClockText(minutes, seconds, hundredths) + "]";
}

std::string srtClockText(long hours, int minutes, int seconds, int milliseconds) {
    // Milliseconds are padded to three digits unless negative: 5 gives "005", 42 gives "042".
    const std::string ms = std::to_string(milliseconds);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds) + "." +
           std::string(ms.size() < 3 && milliseconds >= 0 ? 3 - ms.size() : 0, '0') + ms;
}

std::string formatTime(float t) {
    // Written as a negated test so that NaN, like any negative time, gives 00:00:00.000.
    if (!(t >= 0.0f))
        return srtClockText(0, 0, 0, 0);
    t = std::min(t, static_cast<float>(LatestClockSeconds));
    // Every step in float, as the windows hold their times.
    const float hours = std::floor(t / 3600.0f);
    const float minutes = std::floor(t / 60.0f) - 60.0f * hours;
    const float whole = std::floor(t);
    const float seconds = std::fmod(whole, 60.0f);
    // For 3725.5: hours 1, minutes 62 - 60 = 2, seconds 5, milliseconds 500, so "01:02:05.500".
    const float milliseconds = std::floor((t - whole) * 1000.0f);
    return srtClockText(static_cast<long>(hours), static_cast<int>(minutes),
                        static_cast<int>(seconds), static_cast<int>(milliseconds));
}

} // namespace sorvanta
