/*
 * Checks the engine's number helpers against fixed tables of inputs and expected results.
 * numericValue and numericValueShifted read the leading number of a text, and roundInt16 and
 * roundInt32 round into an optional. intFloor, fix, mod and floorDiv do integer arithmetic, while
 * shortestText and workFileNumber write numbers that workFileNumberValue reads back. Each table
 * test loops over its cases and streams the failing input into the message. The locale test
 * repeats some calls under a German locale, where the decimal separator is a comma.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/numbers.h"
#include "support/scoped_locale.h"

namespace sorvanta {
namespace {

TEST(Numbers, NumericValueTakesTheLongestLeadingNumber) {
    struct Case {
        std::string text;
        double value;
    };
    // Blanks, tabs and LF between characters are skipped ("1\t2\n3" gives 123), but a leading CR
    // ends the read. An exponent with no digits is dropped ("2e+" gives 2), overflow gives an
    // infinity, and underflow gives 0.
    const std::vector<Case> cases = {
        {"12:", 12},
        {"abc", 0},
        {"1 5", 15},
        {"", 0},
        {" -200", -200},
        {"+500", 500},
        {"- 2", -2},
        {"1\t2\n3", 123},
        {"12.34", 12.34},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E-2x", 0.01},
        {"2e", 2},
        {"2e+", 2},
        {"1 e 2", 100},
        {"-", 0},
        {".", 0},
        {"0x10", 0},
        {"007", 7},
        {"12,5", 12},
        {"\r5", 0},
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0},
        {"0.0001e400", INFINITY},
        {"1e99999999999", INFINITY},
        {"1e-99999999999", 0},
    };
    // EXPECT_EQ compares doubles exactly, so each value must be the nearest double to its decimal.
    for (const auto &c : cases)
        EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, NumericValueShiftedMovesThePointInTheDigits) {
    struct Case {
        std::string text;
        int places;
        double value;
    };
    // The cases expect exact results such as 1005 from "1.005" at 3 places. A negative count moves
    // the point left, so "1500" at -3 gives 1.5, and "1e306" at 3 overflows to infinity.
    const std::vector<Case> cases = {
        {"1.005", 3, 1005},
        {"2.01", 3, 2010},
        {"4.007", 3, 4007},
        {"3600.001", 3, 3600001},
        {"0.001", 3, 1},
        {"1.0004", 3, 1000.4},
        {"5", 3, 5000},
        {"12:", 3, 12000},
        {"- 1.5", 3, -1500},
        {"1.5e-3", 3, 1.5},
        {"2e", 3, 2000},
        {"", 3, 0},
        {"abc", 3, 0},
        {"1e306", 3, INFINITY},
        {"1e-99999999999", 3, 0},
        {"1500", -3, 1.5},
        {"1.005", 0, 1.005},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numericValueShifted(c.text, c.places), c.value)
            << '"' << c.text << "\" " << c.places;
}

TEST(Numbers, NumericValueIgnoresTheLocale) {
    const testing::ScopedLocale german(testing::kGermanLocale);
    // Without the locale the checks would run under the default one and could not show that the
    // locale is ignored.
    if (!german.switched())
        GTEST_SKIP() << testing::kNoGermanLocale;
    EXPECT_EQ(numericValue("1.5"), 1.5);
    EXPECT_EQ(numericValueShifted("1.005", 3), 1005);
    EXPECT_EQ(shortestText(1.5), "1.5");
    EXPECT_EQ(shortestText(2.5e-7f), "2.5E-07");
    EXPECT_EQ(workFileNumber(-0.25), "-0.25 ");
}

TEST(Numbers, RoundsTo16BitsWithTiesToEven) {
    struct Case {
        double v;
        std::optional<std::int16_t> r;
    };
    // Ties go to the even neighbour, so 32767.5 rounds to 32768, which is out of range and gives
    // nullopt. -32768.5 rounds to -32768 and stays in range. NaN and infinity give nullopt.
    const std::vector<Case> cases = {
        {2.5, 2},      {3.5, 4},         {-2.5, -2},         {-3.5, -4},     {0.5, 0},
        {1.5, 2},      {2.4999, 2},      {-0.4, 0},          {32767, 32767}, {32767.4, 32767},
        {32767.5, {}}, {-32768, -32768}, {-32768.5, -32768}, {-32768.6, {}}, {40000, {}},
        {NAN, {}},     {INFINITY, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundInt16(c.v), c.r) << c.v;
    EXPECT_EQ(roundInt32(2147483647.0), 2147483647);
    EXPECT_EQ(roundInt32(2147483647.5), std::nullopt);
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    EXPECT_EQ(roundInt32(-2147483648.5), -2147483647 - 1);
}

TEST(Numbers, FloorFixAndMod) {
    EXPECT_EQ(intFloor(-1.5), -2);
    EXPECT_EQ(intFloor(1.5), 1);
    EXPECT_EQ(fix(-1.5), -1);
    EXPECT_EQ(fix(1.5), 1);
    // mod keeps the dividend's sign, while floorDiv rounds toward minus infinity, so -7 by 3 gives
    // -3.
    EXPECT_EQ(mod(-7, 3), -1);
    EXPECT_EQ(mod(7, -3), 1);
    EXPECT_EQ(floorDiv(-7, 3), -3);
    EXPECT_EQ(floorDiv(7, 3), 2);
    EXPECT_EQ(floorDiv(-6, 3), -2);
    EXPECT_EQ(single(3.33), 3.33f);
}

TEST(Numbers, ShortestText) {
    struct Case {
        double v;
        std::string text;
    };
    // At most 15 significant digits are written, so 0.1 + 0.2 prints as 0.3. Values below 0.0001,
    // or from 1e15 up, switch to exponent form with a signed two-digit exponent.
    const std::vector<Case> cases = {
        {0, "0"},
        {250, "250"},
        {-120, "-120"},
        {0.5, "0.5"},
        {1.25, "1.25"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3, "0.666666666666667"},
        {-1e300, "-1E+300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortestText(c.v), c.text) << c.v;
    EXPECT_EQ(shortestText(single(3.33)), "3.33");
    EXPECT_EQ(shortestText(single(16)), "16");
    // A float is written to 7 significant digits.
    EXPECT_EQ(shortestText(single(12345678)), "1.234568E+07");
    // A non-negative number gets a leading blank where the sign would go, and every number gets a
    // trailing blank.
    EXPECT_EQ(workFileNumber(90), " 90 ");
    EXPECT_EQ(workFileNumber(-0.5), "-0.5 ");
    EXPECT_EQ(workFileNumber(12.345), " 12.345 ");
}

// A number line reads back what workFileNumber wrote, and nothing that holds no number or more.
TEST(Numbers, WorkFileNumberValue) {
    for (double v : {0.0, 7.0, -120.0, 0.5, 0.00001, 1e15, -1e300, 2147483647.0})
        EXPECT_EQ(workFileNumberValue(workFileNumber(v)), v) << v;
    // Unlike numericValue, a line yields a value only when all of it, apart from surrounding
    // blanks and tabs, is one number. Otherwise the result is nullopt.
    const struct {
        const char *line;
        std::optional<double> value;
    } cases[] = {
        {"\t12\t", 12}, {"+3", 3},    {".5", 0.5},          {"5.", 5},
        {"1e3", 1000},  {"", {}},     {"  ", {}},           {"abc", {}},
        {"5x", {}},     {"x5", {}},   {"1 2", {}},          {".", {}},
        {"-", {}},      {"1e", {}},   {"1e+", {}},          {"--1", {}},
        {"1.2.3", {}},  {"0x10", {}}, {"\xef\xbc\x95", {}}, // a full-width 5
    };
    for (const auto &c : cases)
        EXPECT_EQ(workFileNumberValue(c.line), c.value) << '"' << c.line << '"';
}

} // namespace
} // namespace sorvanta
