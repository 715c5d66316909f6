/*
 * Converts the karaoke formats' time texts to and from the three time fields. parseClock splits
 * the text at ":" and ".", rounds each number and leaves the storing to storeClock, which writes
 * the fields only when all three fit. appendClock prints a time after printedTime has normalised
 * it.
 */
#include "engine/clock.h"

#include <optional>

#include "engine/engine.h"
#include "engine/numbers.h"
#include "engine/text.h"

namespace sorvanta {

bool storeClock(double minutes, double seconds, double millis, std::int32_t &min, std::int32_t &sec,
                std::int16_t &ms) {
    const auto m = roundInt32(minutes);
    const auto s = roundInt32(seconds);
    const auto f = roundInt16(millis);
    // All three are checked before any is stored, so a failure leaves the caller's fields as they
    // were.
    if (!m || !s || !f)
        return false;
    min = *m;
    sec = *s;
    ms = *f;
    return true;
}

bool parseClock(std::string_view text, int hundredthsBias, bool shortNumbers, std::int32_t &min,
                std::int32_t &sec, std::int16_t &ms) {
    double numbers[3];
    int count = 0;
    double fraction = 0;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find_first_of(":.", from);
        // Checked before a part is read, so a fourth number such as "1:2:3:4" fails.
        if (count == 3)
            return false;
        const std::string_view part =
            text.substr(from, at == std::string_view::npos ? at : at - from);
        const double value = numericValue(part);
        const auto whole = shortNumbers ? std::optional<double>(roundInt16(value))
                                        : std::optional<double>(roundInt32(value));
        if (!whole)
            return false;
        numbers[count++] = *whole;
        if (at == std::string_view::npos)
            break;
        if (text[at] == '.') {
            const std::string_view digits = text.substr(at + 1);
            const std::size_t length = charCount(digits);
            // With a bias of 9, ".45" gives 459 ms; ".456" gives 456.
            if (length == 2)
                fraction = numericValue(digits) * 10 + hundredthsBias;
            else if (length == 3)
                fraction = numericValue(digits);
            else
                return false;
            break;
        }
        from = at + 1;
    }
    if (count < 2)
        return false;
    // "1:02:03" gives 62 minutes and 3 seconds; a single number such as "45" was refused above.
    const double minutes = count == 3 ? numbers[0] * 60 + numbers[1] : numbers[0];
    return storeClock(minutes, numbers[count - 1], fraction, min, sec, ms);
}

void appendClock(LineWriter &out, std::int32_t min, std::int32_t sec, std::int16_t ms, int minWidth,
                 int fractionWidth) {
    const PrintedTime t = printedTime(min, sec, ms);
    out.number(t.min, minWidth);
    out.add(":");
    out.number(t.sec, 2);
    if (fractionWidth == 0)
        return;
    out.add(".");
    // A width of 2 prints hundredths: 459 ms prints as 45.
    out.number(fractionWidth == 2 ? floorDiv(t.ms, 10) : t.ms, fractionWidth);
}

} // namespace sorvanta
