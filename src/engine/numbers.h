// Numeric rules shared by the engine, the windows and the tools; none depends on the locale.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

// The numeric value of a text: blanks, tabs and line feeds anywhere are ignored, and the value is
// the longest leading number (optional sign, digits, optional point and digits, optional exponent);
// 0 when the text starts with no number. A value too large for a double is infinite.
double numericValue(std::string_view text);
// The numeric value of a text with its decimal point moved `places` to the right, read from the
// text's own digits: "1.005" moved 3 places is exactly 1005, where 1.005 × 1000 in binary floating
// point falls just below it.
double numericValueShifted(std::string_view text, int places);

// Rounded to the nearest whole number, ties to the even one; nullopt outside the type's range
// (and for an infinite or undefined value).
template <class Int> [[gnu::always_inline]] inline std::optional<Int> roundWhole(double v) {
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min()) - 1;
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max()) + 1;
    if (!(v > low && v < high))
        return std::nullopt;
    auto whole = static_cast<std::int64_t>(v); // toward zero
    double fraction = v - static_cast<double>(whole);
    if (fraction < 0) {
        --whole;
        fraction += 1;
    }
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0))
        ++whole;
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(whole);
}
inline std::optional<std::int16_t> roundInt16(double v) {
    return roundWhole<std::int16_t>(v);
}
inline std::optional<std::int32_t> roundInt32(double v) {
    return roundWhole<std::int32_t>(v);
}

// Int: the floor. Fix: the fraction dropped (toward zero).
double intFloor(double v);
double fix(double v);
// Remainder of x divided by y, cut toward zero: its sign is that of x.
inline std::int64_t mod(std::int64_t x, std::int64_t y) {
    return x % y;
}
// Floor division of whole numbers, as Int(x / y) gives it. Inline, so that a constant divisor
// costs a multiplication instead of a division.
inline std::int64_t floorDiv(std::int64_t x, std::int64_t y) {
    const std::int64_t q = x / y;
    return (x % y != 0 && (x < 0) != (y < 0)) ? q - 1 : q;
}

// A whole number in plain decimal with "0"s in front up to `width` digits; a negative number is
// written as it is.
void appendPadded(std::string &out, std::int64_t v, int width = 1);
// The same into a buffer with room for 21 characters and the width; returns the end.
char *putLongPadded(char *at, std::int64_t v, int width);
// The two digits of a value from 0 to 99, "0"-padded, as the usual fields of a time; returns the
// end.
inline char *putTwoDigits(char *at, unsigned v) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930"
        "31323334353637383940414243444546474849505152535455565758596061"
        "6263646566676869707172737475767778798081828384858687888990919293"
        "949596979899";
    at[0] = pairs[2 * v];
    at[1] = pairs[2 * v + 1];
    return at + 2;
}
inline char *putPadded(char *at, std::int64_t v, int width) {
    if (v < 0 || v >= 100 || width > 2)
        return putLongPadded(at, v, width);
    if (v >= 10 || width == 2)
        return putTwoDigits(at, static_cast<unsigned>(v));
    *at = static_cast<char>('0' + v);
    return at + 1;
}
std::string padded(std::int64_t v, int width);

// A value kept in single precision.
inline float single(double v) {
    return static_cast<float>(v);
}

// The shortest decimal text of a number, with a point: up to 15 significant digits for a double,
// 7 for a single; exponent form outside 1E-04 .. below 1E+15 (1E+07 for a single), as 1E-05.
std::string shortestText(double v);
std::string shortestText(float v);
// A number on a line of its own in a work file: a blank (a minus sign when negative), the shortest
// decimal text of its magnitude and a blank.
std::string workFileNumber(double v);
// The number of a line that holds one number alone, as workFileNumber writes it: blanks and tabs
// around it, an optional sign, digits with an optional point, an optional exponent. nullopt for a
// line that holds anything else, or nothing.
std::optional<double> workFileNumberValue(std::string_view line);

} // namespace sorvanta
