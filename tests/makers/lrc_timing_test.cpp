#include "common/clock_text.h"
#include "makers/lrc_timing.h"
#include "makers/lrc_timing_file.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::readBytes;
using testing::TestApp;
using testing::writeBytes;
using Lines = std::vector<std::string>;

TEST(LrcClock, PositionsGiveTheirClockTextCutNotRounded) {
    const struct {
        double position;
        const char *text;
    } cases[] = {
        {0, "00:00.00"},  {12.25, "00:12.25"}, {12.34, "00:12.33"},   {59.999, "00:59.99"},
        {60, "01:00.00"}, {65.07, "01:05.06"}, {5999.99, "99:59.98"}, {6123.5, "102:03.50"},
    };
    for (const auto &c : cases) {
        const TimeTag t = clockSample(c.position);
        EXPECT_EQ(lrcClockText(t.minutes, t.seconds, t.hundredths), c.text) << c.position;
    }
}

TEST(LrcClock, TagsCompareByMinutesThenSecondsThenHundredths) {
    const struct {
        TimeTag a, b;
        bool before;
    } cases[] = {
        {{0, 1, 99}, {0, 2, 0}, true},  {{0, 2, 0}, {0, 2, 0}, false},
        {{0, 59, 99}, {1, 0, 0}, true}, {{1, 0, 0}, {0, 59, 99}, false},
        {{2, 3, 4}, {2, 3, 5}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tagBefore(c.a, c.b), c.before)
            << c.a.minutes << ":" << c.a.seconds << "." << c.a.hundredths;
}

TEST(LinesToTime, EmptyLinesAtTheStartGoAndRunsShrinkToOne) {
    const struct {
        Lines handedOver;
        int limit;
        Lines timed;
        bool cut;
    } cases[] = {
        {{"", "", "A", "", "", "B"}, 999, {"A", "", "B"}, false},
        {{"A", "", ""}, 999, {"A", ""}, false},
        {{"", ""}, 999, {}, false},
        {{"A", "B", "C"}, 2, {"A", "B"}, true},
        {{"A", "B", "", ""}, 2, {"A", "B"}, true},
        {{"A", "", "B"}, 3, {"A", "", "B"}, false},
    };
    for (const auto &c : cases) {
        bool cut = false;
        EXPECT_EQ(linesToTime(c.handedOver, c.limit, cut), c.timed);
        EXPECT_EQ(cut, c.cut);
    }
}

TEST(TimingFile, FourLinesPerTimedLineAndBack) {
    TestApp app;
    const std::string path = app.path("makelrc2.tmp");
    const std::vector<TimedLine> lines{{{1, 5, 7}, "Hello"}, {{102, 3, 0}, ""}};
    ASSERT_TRUE(writeTimingFile(path, lines).ok());
    EXPECT_EQ(readBytes(path), " 1 \r\n 5 \r\n 7 \r\nHello\r\n 102 \r\n 3 \r\n 0 \r\n\r\n");
    const auto read = readTimingFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].tag, (TimeTag{1, 5, 7}));
    EXPECT_EQ((*read)[0].text, "Hello");
    EXPECT_EQ((*read)[1].tag, (TimeTag{102, 3, 0}));
    EXPECT_EQ((*read)[1].text, "");
    EXPECT_FALSE(readTimingFile(app.path("none.tmp")));
}

// A damaged timing file does not read, so that no line of it becomes a malformed tag: one empty or
// cut short, or with a number line that holds no number or one that no field of a tag holds.
TEST(TimingFile, ADamagedFileDoesNotRead) {
    TestApp app;
    const std::string path = app.path("makelrc2.tmp");
    const struct {
        const char *numbers; // the three number lines of one timed line, "|" between them
        bool reads;
    } cases[] = {
        {" 0 | 0 | 0 ", true},
        {"2147483647|59|99", true},
        {"-0|0|0", true},
        {"2147483648|0|0", false},
        {"1e12|0|0", false},
        {"-1|0|0", false},
        {"0|60|0", false},
        {"0|-1|0", false},
        {"0|0|100", false},
        {"0|0|-1000000000", false},
        {"1.5|0|0", false},
        {"0|0|1e999", false},
        // A line that holds no number, or more than a number, was not written as one.
        {"|0|0", false},
        {" |0|0", false},
        {"0|x|0", false},
        {"0|0|5x", false},
        {"0|1 2|0", false},
        {"+1|1E1|.5e1", true},
    };
    for (const auto &c : cases) {
        std::string file = " 0 \r\n 1 \r\n 2 \r\nA\r\n";
        for (const char *ch = c.numbers; *ch; ++ch)
            file += *ch == '|' ? std::string("\r\n") : std::string(1, *ch);
        writeBytes(path, file + "\r\nB\r\n");
        const auto read = readTimingFile(path);
        EXPECT_EQ(read.has_value(), c.reads) << c.numbers;
        if (read) {
            EXPECT_EQ(read->size(), 2u) << c.numbers;
        }
    }
    // Cut short: every line of a whole file ends in CR LF, and it holds a timed line at least.
    for (const char *cut : {" 0 \r\n 1 \r\n 2 \r\nA\r\n 0 \r\n 9 \r\n", "",
                            " 0 \r\n 1 \r\n 2 \r\nthe last line of the so",
                            " 0 \r\n 1 \r\n 2 \r\nA\r", " 0 \r\n 1 \r\n 2 \r\n\r"}) {
        writeBytes(path, cut);
        EXPECT_FALSE(readTimingFile(path)) << cut;
    }
}

} // namespace
} // namespace sorvanta
