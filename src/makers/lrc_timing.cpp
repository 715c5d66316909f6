/*
 * Computes a tap's time tag from a playback position, orders tags field by field, and filters a
 * hand-over list down to the lines to time.
 */
#include "makers/lrc_timing.h"

#include "engine/numbers.h"

#include <tuple>

namespace sorvanta {

TimeTag clockSample(double p) {
    const double minutes = intFloor(p / 60);
    // For p = 75.5: minutes 1, whole 75, seconds 75 - 60 = 15, hundredths Int(100 × 0.5) = 50,
    // giving 01:15.50.
    const double whole = intFloor(p);
    return {static_cast<long>(minutes), static_cast<int>(whole - 60 * minutes),
            static_cast<int>(intFloor(100 * (p - whole)))};
}

bool tagBefore(const TimeTag &a, const TimeTag &b) {
    return std::tie(a.minutes, a.seconds, a.hundredths) <
           std::tie(b.minutes, b.seconds, b.hundredths);
}

std::vector<std::string> linesToTime(const std::vector<std::string> &handedOver, int limit,
                                     bool &cut) {
    std::vector<std::string> lines;
    cut = false;
    for (const std::string &line : handedOver) {
        // Slot 0 before the first line is empty, so an empty line after it is dropped too.
        if (line.empty() && (lines.empty() || lines.back().empty()))
            continue;
        // The limit is checked only for a line that would be kept, so cut is true only when such a
        // line remains: with limit 2, "a", "", "b" gives "a", "" and cut.
        if (static_cast<int>(lines.size()) == limit) {
            cut = true;
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace sorvanta
