#include "platform/text_fit.h"

#include <algorithm>

namespace sorvanta {

namespace {

// Sizes closer than this look the same; the search stops there.
constexpr double kSizeStep = 0.25;

// The largest size in [low, high] at which the text fits, given that it fits at low.
double largestFitting(double low, double high, bool wrap,
                      const std::function<bool(double, bool)> &fits) {
    while (high - low > kSizeStep) {
        const double middle = (low + high) / 2;
        if (fits(middle, wrap))
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

TextFit fitText(double size, const std::function<bool(double size, bool wrap)> &fits,
                double smallest) {
    if (!(size > smallest) || fits(size, false))
        return {size, false};
    const double shrunk = size * kSmallestShareOnOneLine;
    if (shrunk >= smallest && fits(shrunk, false))
        return {largestFitting(shrunk, size, false, fits), false};
    if (!(shrunk > smallest) || fits(shrunk, true))
        return {std::max(shrunk, smallest), true};
    if (!fits(smallest, true))
        return {smallest, true};
    return {largestFitting(smallest, shrunk, true, fits), true};
}

} // namespace sorvanta
