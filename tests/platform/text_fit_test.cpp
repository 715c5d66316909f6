#include "platform/text_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sorvanta {
namespace {

// A label 100 wide and 30 high, and a text as wide as `widthPerPoint` times the size on one line,
// whose rows are 1.25 times the size high and wrap at the label's width.
struct Layout {
    double widthPerPoint;
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 30;
    bool fits(double size, bool wrap) const {
        const double width = widthPerPoint * size;
        const double rows = wrap ? std::ceil(width / kWidth) : 1;
        return (wrap || width <= kWidth) && rows * 1.25 * size <= kHeight;
    }
};

TEST(FitText, ShrinksThenWrapsThenShrinksWrapped) {
    const struct {
        const char *what;
        double widthPerPoint;
        double size; // nominal
        TextFit expected;
    } cases[] = {
        {"fits as it is", 4, 20, {20, false}},
        {"just fits", 5, 20, {20, false}},
        {"a quarter too wide: one line, smaller", 6.25, 20, {16, false}},
        {"fits a little above 60 %", 8, 20, {12.5, false}},
        {"too wide at 60 %: wrapped in two rows", 15, 20, {12, true}},
        {"three rows at 60 % overflow: wrapped, smaller", 25, 20, {8, true}},
        {"a size that fits nowhere gives the smallest", 100000, 20, {1, true}},
        {"no size to shrink", 500, 1, {1, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Layout layout{c.widthPerPoint};
        const TextFit fit =
            fitText(c.size, [&](double size, bool wrap) { return layout.fits(size, wrap); });
        EXPECT_EQ(fit.wrap, c.expected.wrap);
        // The search ends within a quarter point below the largest size that fits.
        EXPECT_LE(fit.size, c.expected.size);
        EXPECT_GE(fit.size, c.expected.size - 0.25);
        if (c.expected.size > 1) {
            EXPECT_TRUE(layout.fits(fit.size, fit.wrap));
        }
    }
}

} // namespace
} // namespace sorvanta
