/*
 * Locale-free reading and writing of numbers. numericValueShifted reads plain digit texts
 * directly. Any other text is rebuilt as a compact decimal text, with the shift folded into its
 * exponent, so that std::from_chars rounds it once. shortestText lets to_chars round to a fixed
 * count of significant digits, then lays the digits out in plain or exponent form.
 * workFileNumberValue checks a line's shape strictly before numericValue reads it back.
 */
#include "engine/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace sorvanta {

namespace {

// Blank, tab and line feed are skipped even between digits, so "1 2" reads as 12.
bool ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Significant digits and decimal exponent of |v|, trailing zeros dropped.
std::string shortest(double v, int precision) {
    if (v == 0 || !std::isfinite(v)) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return std::string(buffer, end);
    }
    char buffer[64];
    // Scientific form with precision - 1 decimals gives exactly precision significant digits,
    // rounded once by to_chars.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                   std::chars_format::scientific, precision - 1)
                         .ptr;
    const std::string_view text(buffer, end - buffer);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (digit(c))
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    if (expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = v < 0 ? "-" : "";
    // Exponent form below 1E-04 or from 1E+precision up, with at least two exponent digits:
    // 0.00001 gives 1E-05.
    if (exponent < -4 || exponent >= precision) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        out += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    } else if (exponent < 0) {
        // Example: 0.0012 has exponent -3 and digits 12, so "0." is followed by two zeros and then
        // 12.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // Example: 1234.5 has exponent 3, so four whole digits and then the rest, 1234.5; digits
        // 12 at exponent 3 are padded to 1200.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole)
            out += digits + std::string(whole - digits.size(), '0');
        else
            out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return out;
}

} // namespace

double numericValue(std::string_view text) {
    return numericValueShifted(text, 0);
}

double numericValueShifted(std::string_view text, int places) {
    // Most texts are a few plain digits: read them straight.
    if (places == 0) {
        std::size_t i = 0;
        std::int64_t whole = 0;
        while (i < text.size() && i < 15 && digit(text[i]))
            whole = whole * 10 + (text[i++] - '0');
        const bool more = i < text.size() && (digit(text[i]) || ignored(text[i]) ||
                                              text[i] == '.' || text[i] == 'e' || text[i] == 'E');
        if (i > 0 && !more)
            return static_cast<double>(whole);
    }
    std::string number;
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && ignored(text[i]))
            ++i;
    };
    skip();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int digits = 0;
    int leading = 0; // decimal places of the first significant digit, for overflow
    bool significant = false;
    int intDigits = 0;
    // Blanks may follow the sign and each digit: "- 1 2" reads as -12.
    for (skip(); i < text.size() && digit(text[i]); ++i, skip()) {
        number += text[i];
        ++digits;
        significant = significant || text[i] != '0';
        intDigits += significant ? 1 : 0;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::string fraction;
        for (; j < text.size() && (digit(text[j]) || ignored(text[j])); ++j)
            if (digit(text[j])) {
                fraction += text[j];
                // Zeros in the fraction before the first significant digit make leading negative:
                // 0.001 gives -2.
                if (!significant && text[j] == '0')
                    --leading;
                significant = significant || text[j] != '0';
            }
        // A point counts only beside a digit, so "." alone and ".e5" read as 0.
        if (digits > 0 || !fraction.empty()) {
            number += "." + fraction;
            digits += static_cast<int>(fraction.size());
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    // The shift goes into the decimal exponent: the value is rounded once, from the digits.
    long long exponent = places;
    // An exponent counts only when a digit follows the e and its sign, so "5e" reads as 5.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        while (j < text.size() && ignored(text[j]))
            ++j;
        std::string exp;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exp += text[j++];
        bool any = false;
        for (; j < text.size() && (digit(text[j]) || ignored(text[j])); ++j)
            if (digit(text[j])) {
                any = true;
                // At most 12 characters, sign included, go into the exponent text, which keeps the
                // long long read by from_chars within range.
                if (exp.size() < 12)
                    exp += text[j];
            }
        if (any) {
            long long written = 0;
            const char *first = exp.data() + (exp.front() == '+' ? 1 : 0);
            std::from_chars(first, exp.data() + exp.size(), written);
            exponent += written;
        }
    }
    // Example: 2.5 shifted 2 places becomes the text 2.5e2, read as 250.
    if (exponent != 0)
        number += "e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // When out of range, from_chars leaves value unchanged. The power of ten of the first
    // significant digit decides instead: 0.001e400 gives -2 + 400 > 0, infinity; 5e-400 gives 1 -
    // 400, zero.
    if (result.ec == std::errc::result_out_of_range) {
        const bool huge = (intDigits > 0 ? intDigits : leading) + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

double intFloor(double v) {
    return std::floor(v);
}

double fix(double v) {
    return std::trunc(v);
}

char *putLongPadded(char *at, std::int64_t v, int width) {
    char digits[20];
    char *p = digits + sizeof digits;
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 negates without
    // overflow; its up to 20 digits fit the buffer.
    auto magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const auto count = static_cast<int>(digits + sizeof digits - p);
    if (v < 0)
        *at++ = '-';
    // Zeros go in front only of a non-negative value, up to width digits in all: 7 at width 3
    // gives 007, while -7 gives -7.
    for (int i = count; v >= 0 && i < width; ++i)
        *at++ = '0';
    for (; p < digits + sizeof digits; ++p)
        *at++ = *p;
    return at;
}

void appendPadded(std::string &out, std::int64_t v, int width) {
    char buffer[64];
    // Width is capped at 40 so that the zeros and digits fit the 64-byte buffer.
    out.append(buffer, putPadded(buffer, v, std::min(width, 40)));
}

std::string padded(std::int64_t v, int width) {
    std::string out;
    appendPadded(out, v, width);
    return out;
}

std::string shortestText(double v) {
    return shortest(v, 15);
}

std::string shortestText(float v) {
    return shortest(v, 7);
}

// Example: -2.5 gives "-2.5 " and 2.5 gives " 2.5 ".
std::string workFileNumber(double v) {
    return (v < 0 ? "-" : " ") + shortestText(std::fabs(v)) + " ";
}

// The shape is checked before numericValue reads the trimmed text. A line that numericValue alone
// would accept, such as "2 5" (25) or "3x", gives nullopt here.
std::optional<double> workFileNumberValue(std::string_view line) {
    std::size_t at = 0;
    std::size_t end = line.size();
    while (at < end && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    const std::string_view number = line.substr(at, end - at);
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < number.size() && digit(number[i]))
            ++i;
        return i - from;
    };
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    std::size_t count = digits();
    // Digits on either side of the point suffice: .5 and 5. pass, while "." alone does not.
    if (i < number.size() && number[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0)
        return std::nullopt;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != number.size())
        return std::nullopt;
    return numericValue(number);
}

} // namespace sorvanta
