#include "common/clock_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace sorvanta {
namespace {

TEST(ClockText, WritesTheFieldsZeroFilled) {
    EXPECT_EQ(lrcClockText(1, 5, 6), "01:05.06");
    EXPECT_EQ(lrcClockText(0, 0, 0), "00:00.00");
    EXPECT_EQ(lrcClockText(123, 59, 99), "123:59.99");
    EXPECT_EQ(formatTimeTag(3, 10, 0), "[03:10.00]");
    EXPECT_EQ(srtClockText(0, 0, 0, 0), "00:00:00.000");
    EXPECT_EQ(srtClockText(1, 2, 5, 250), "01:02:05.250");
    EXPECT_EQ(srtClockText(0, 0, 1, 7), "00:00:01.007");
    EXPECT_EQ(srtClockText(0, 0, 1, 42), "00:00:01.042");
    EXPECT_EQ(srtClockText(100, 0, 0, 0), "100:00:00.000");
}

// Single precision is what the windows keep; each case tells it from double precision or from
// rounding.
TEST(ClockText, FormatTimeCutsInSinglePrecision) {
    const struct {
        float seconds;
        const char *text;
    } cases[] = {
        {1.5f - 0.1f, "00:00:01.399"},
        {12.34f, "00:00:12.340"},
        {3600.0f + 120.0f + 5.25f, "01:02:05.250"},
        {59.9999f, "00:00:59.999"},
        {0.0f, "00:00:00.000"},
        {-1.0f, "00:00:00.000"},
        {360000.5f, "100:00:00.500"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
    // Past the latest clock time the clock stands at it, whatever single precision makes of it.
    const std::string latest = formatTime(static_cast<float>(LatestClockSeconds));
    EXPECT_EQ(formatTime(1e38f), latest);
    EXPECT_EQ(formatTime(std::numeric_limits<float>::infinity()), latest);
}

} // namespace
} // namespace sorvanta
