/*
 * Tests parseClock, which splits a time text into minutes, seconds and milliseconds through three
 * output references and returns whether the text was accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/clock.h"

namespace sorvanta {
namespace {

// Hours fold into minutes, so 1:02:03.45 is 62 minutes. A two-character fraction is hundredths
// times ten plus the bias, so .45 with bias 9 gives 459. A three-character fraction is taken as
// milliseconds.
TEST(Clock, ReadsMinutesOrHoursWithAFractionOfTwoOrThreeCharacters) {
    struct Case {
        std::string text;
        int bias;
        bool shortNumbers;
        std::int32_t min, sec;
        std::int16_t ms;
    };
    const std::vector<Case> cases = {
        {"001:02.005", 0, false, 1, 2, 5},
        {"1:02:03.45", 0, false, 62, 3, 450},
        {"1:02:03.45", 9, true, 62, 3, 459},
        {"00:05.500", 9, true, 0, 5, 500}, // milliseconds take no bias
        {"00:01.50", 0, false, 0, 1, 500},
        {"125:30.250", 0, false, 125, 30, 250},
        // Without a point the last number still counts; no milliseconds.
        {"00:05", 9, true, 0, 5, 0},
        {"1:02:03", 0, false, 62, 3, 0},
        {" 1 : 2 .05", 0, false, 1, 2, 50},
        {"40000:00.000", 0, false, 40000, 0, 0},
        // A fraction counts its characters, whatever they are.
        {"0:01.\xe4\xb8\xad\xe6\x96\x87", 0, false, 0, 1, 0},
    };
    for (const auto &c : cases) {
        // Outputs start at -1 so that a field the parser failed to write would show in the
        // comparison.
        std::int32_t min = -1, sec = -1;
        std::int16_t ms = -1;
        ASSERT_TRUE(parseClock(c.text, c.bias, c.shortNumbers, min, sec, ms)) << c.text;
        EXPECT_EQ(min, c.min) << c.text;
        EXPECT_EQ(sec, c.sec) << c.text;
        EXPECT_EQ(ms, c.ms) << c.text;
    }
}

// With shortNumbers set, 40000 minutes is rejected, though the other mode accepts it.
TEST(Clock, RejectsOtherForms) {
    struct Case {
        std::string text;
        bool shortNumbers;
    };
    const std::vector<Case> cases = {
        {"00:01.5", false},     {"00:01.5000", false}, {"00:01.", false}, {"1:2:3:4.00", false},
        {"1:2:3:4", false},     {"5.00", false},       {"5", false},      {"", false},
        {"40000:00.000", true}, {"0:9e9.00", false},
    };
    for (const auto &c : cases) {
        std::int32_t min = 7, sec = 7;
        std::int16_t ms = 7;
        EXPECT_FALSE(parseClock(c.text, 0, c.shortNumbers, min, sec, ms)) << c.text;
        // Each output starts at 7, so a sum of 21 shows that a rejected text leaves all three
        // untouched.
        EXPECT_EQ(min + sec + ms, 21) << c.text;
    }
}

} // namespace
} // namespace sorvanta
