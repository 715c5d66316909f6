/*
 * Computes the lyrics display's text and numbers from plain values: the clock text of a position,
 * the files beside a lyrics or audio file, the countdown before lyrics start, and font sizes from
 * the picture's height. The window calls these on timer ticks, file choices and resizes, and only
 * puts what they return on its controls.
 */
#include "display/display_rules.h"

#include "common/clock_text.h"
#include "engine/numbers.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace sorvanta {

std::string positionClockText(double seconds) {
    // Written so that NaN also fails the test and shows zero.
    if (!(seconds >= 0))
        return "00:00.00";
    seconds = std::min(seconds, LatestClockSeconds);
    // 125.999 gives whole 125 and minutes 2, so the fields are 2, 125 - 120 = 5 and floor(99.9) =
    // 99: "02:05.99".
    const double whole = intFloor(seconds);
    const double minutes = intFloor(seconds / 60);
    return lrcClockText(static_cast<long>(minutes), static_cast<int>(whole - 60 * minutes),
                        static_cast<int>(intFloor((seconds - whole) * 100)));
}

std::vector<std::string> partnerFiles(const std::string &path,
                                      const std::vector<std::string_view> &extensions) {
    const std::filesystem::path file(path);
    if (!file.has_extension())
        return {};
    std::vector<std::string> partners;
    // replace_extension adds the point itself, so the extensions are given without one.
    for (std::string_view extension : extensions)
        partners.push_back(std::filesystem::path(file).replace_extension(extension).string());
    return partners;
}

std::optional<std::string> existingPartner(const std::string &path,
                                           const std::vector<std::string_view> &extensions) {
    for (const std::string &partner : partnerFiles(path, extensions)) {
        // With an error code, a partner that can't be examined counts as absent instead of
        // throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(partner, ignored))
            return partner;
    }
    return std::nullopt;
}

double countdownSeconds(double delay, double elapsed) {
    // The added second makes the count start one above the delay and reach 0 only once the delay
    // has passed: delay 5 shows 6 at elapsed 0, 1 at 4.5 and 0 at 5.2.
    return intFloor(delay - elapsed + 1);
}

std::string countdownText(double seconds) {
    // Any whole number a delay may give, however large, in plain digits.
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed, 0).ptr;
    return "Lyrics will show after " + std::string(digits, end) + " sec(s)";
}

DisplayFontSizes displayFontSizes(int pictureHeight) {
    // Integer division: the design height 5055 gives 25, 10 and 12, and a height below 200 gives 0
    // for the lines.
    return {pictureHeight / 200, pictureHeight / 500, pictureHeight / 400};
}

} // namespace sorvanta
