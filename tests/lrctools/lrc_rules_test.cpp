/*
 * Tests the text rules behind the LRC tools by calling them directly, with no windows: pairing
 * lines, cutting long lines, dividing by an interval, and laying out a combined section and its
 * headers. Each test is a table of inputs with the exact text expected. at() builds an entry from
 * minutes, seconds, hundredths and text, and chars() builds a text of known length.
 */
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

TEST(MergeLinePairs, JoinsNeighboursUnderOneOfTheirTags) {
    struct Case {
        const char *sorted;
        bool secondTag;
        const char *merged;
    };
    const Case cases[] = {
        {"[00:01.00]Hello\r\n[00:03.00]World\r\n", false, "[00:01.00]Hello World\r\n"},
        {"[00:01.00]Hello\r\n[00:03.00]World\r\n", true, "[00:03.00]Hello World\r\n"},
        // An odd last line stays as it is.
        {"[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n", false,
         "[00:01.00]a b\r\n[00:03.00]c\r\n"},
        // A tag line without text has the text " ".
        {"[00:01.00]a\r\n[00:10.00] \r\n", false, "[00:01.00]a  \r\n"},
        // Only the first tag is the head; a later bracket belongs to the text.
        {"[00:01.00]a]x\r\n[00:02.00]b\r\n", true, "[00:02.00]a]x b\r\n"},
        {"", false, ""},
    };
    // The sorted text is printed with any failure to name the case.
    for (const Case &c : cases)
        EXPECT_EQ(mergeLinePairs(c.sorted, c.secondTag), c.merged) << c.sorted;
}

TagEntry at(double m, double s, double h, std::string text) {
    return {m, s, h, std::move(text)};
}

// Cycles through a to z, so chars(16) ends with "p" and chars(n).substr(15) starts there.
std::string chars(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += static_cast<char>('a' + i % 26);
    return out;
}

// A piece keeps the entry's first limit characters, and the entry's span is shared evenly among
// its pieces. OneOver: the last line lasts 10 s, halved gives 5 s, so the second piece is at
// 00:06.00. HalfWayToTheNext: 3 s to the next entry over two pieces puts the second at 00:11.50.
// Where the exact share has more digits the tag falls just below it: 119.20 s halved is 59.60, but
// the piece is at 00:59.59. CarriesIntoTheMinute: 50.90 plus 10 s gives 01:00.90.
TEST(SplitLongLines, SpreadsThePiecesInSinglePrecisionSteps) {
    struct Case {
        const char *name;
        std::vector<TagEntry> entries;
        double limit;
        std::string split;
    };
    const std::string a15 = chars(15);
    const Case cases[] = {
        {"AtTheLimit", {at(0, 1, 0, a15)}, 15, "[00:01.00]" + a15 + "\r\n"},
        {"OneOver", {at(0, 1, 0, chars(16))}, 15, "[00:01.00]" + a15 + "\r\n[00:06.00]p\r\n"},
        {"HalfWayToTheNext",
         {at(0, 10, 0, chars(30)), at(0, 13, 0, "x")},
         15,
         "[00:10.00]" + a15 + "\r\n[00:11.50]" + chars(30).substr(15) + "\r\n[00:13.00]x\r\n"},
        {"LastLineLastsTenSeconds",
         {at(0, 20, 0, chars(40))},
         15,
         "[00:20.00]" + a15 + "\r\n[00:23.32]" + chars(40).substr(15, 15) + "\r\n[00:26.64]" +
             chars(40).substr(30) + "\r\n"},
        {"HundredthStepCut",
         {at(0, 10, 0, chars(40)), at(0, 10, 87, "x")},
         15,
         "[00:10.00]" + a15 + "\r\n[00:10.28]" + chars(40).substr(15, 15) + "\r\n[00:10.56]" +
             chars(40).substr(30) + "\r\n[00:10.87]x\r\n"},
        {"AlmostAMinute",
         {at(0, 0, 0, chars(20)), at(1, 59, 20, "x")},
         15,
         "[00:00.00]" + a15 + "\r\n[00:59.59]" + chars(20).substr(15) + "\r\n[01:59.20]x\r\n"},
        {"CarriesIntoTheMinute",
         {at(0, 50, 90, chars(4)), at(1, 10, 90, "x")},
         2,
         "[00:50.90]ab\r\n[01:00.90]cd\r\n[01:10.90]x\r\n"},
        {"SameTimeSharesNothing",
         {at(0, 5, 0, chars(4)), at(0, 5, 0, "x")},
         2,
         "[00:05.00]ab\r\n[00:05.00]cd\r\n[00:05.00]x\r\n"},
        {"BlankTextNotSplit", {at(0, 5, 0, " ")}, 2, "[00:05.00] \r\n"},
        {"LimitTwoSplitsThree", {at(0, 0, 0, "abc")}, 2, "[00:00.00]ab\r\n[00:05.00]c\r\n"},
        // A character is one UTF-8 sequence.
        {"WideCharacters",
         {at(0, 0, 0, "\xE6\xAD\x8C\xE8\xAF\x8D\xE6\xAD\x8C")},
         2,
         "[00:00.00]\xE6\xAD\x8C\xE8\xAF\x8D\r\n[00:05.00]\xE6\xAD\x8C\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitLongLines(c.entries, c.limit), c.split) << c.name;
}

// Each entry goes to the part its time falls in and is rebased by that part's start.
// HundredthsNotCompared: 30:00.50 stays in the first 30-minute part, 31:00 becomes 01:00 of part
// two, and 75:10 becomes 15:10 of part three. OnTheBoundary: 5:00 is exactly two 2:30 intervals,
// so it stays in part two as 02:30. CarriesTheSeconds: 5:25 less two 2:40 intervals is 0:05 of
// part three. NoEntries still gives one empty part.
TEST(DivideByInterval, RebasesEachEntryToItsPart) {
    struct Case {
        const char *name;
        std::vector<TagEntry> entries;
        double h, m, s;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"HundredthsNotCompared",
         {at(5, 0, 0, "a"), at(29, 59, 99, "b"), at(30, 0, 50, "c"), at(31, 0, 0, "d"),
          at(75, 10, 0, "e")},
         0,
         30,
         0,
         {"[05:00.00]a\r\n[29:59.99]b\r\n[30:00.50]c\r\n", "[01:00.00]d\r\n", "[15:10.00]e\r\n"}},
        {"EmptyPartInBetween",
         {at(5, 0, 0, "a"), at(70, 0, 0, "b")},
         0,
         30,
         0,
         {"[05:00.00]a\r\n", "", "[10:00.00]b\r\n"}},
        {"OnTheBoundary", {at(5, 0, 0, "a")}, 0, 2, 30, {"", "[02:30.00]a\r\n"}},
        {"BorrowsAMinute", {at(2, 45, 0, "a")}, 0, 2, 40, {"", "[00:05.00]a\r\n"}},
        {"CarriesTheSeconds",
         {at(2, 45, 0, "a"), at(5, 25, 0, "b")},
         0,
         2,
         40,
         {"", "[00:05.00]a\r\n", "[00:05.00]b\r\n"}},
        {"HoursCount", {at(62, 3, 45, "a")}, 1, 0, 0, {"", "[02:03.45]a\r\n"}},
        {"NoEntries", {}, 0, 30, 0, {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(divideByInterval(c.entries, c.h, c.m, c.s), c.parts) << c.name;
}

// The four flags, in order, are line breaks, headers, path and time labels, as the cases show.
TEST(CombineSection, LaysOutEachOption) {
    const std::vector<std::string> headers{"Song:T", "Singer:S"};
    const std::vector<TagEntry> entries{at(0, 1, 0, "a"), at(0, 2, 0, "b")};
    struct Case {
        const char *name;
        CombineOptions options;
        const char *filler;
        const char *section;
    };
    const Case cases[] = {
        {"NoneChecked", {}, "", "a  b  \r\n\r\n"},
        {"AllCheckedWithFiller",
         {true, true, true, true},
         "---",
         "/m/x.lrc\r\nSong:T\r\nSinger:S\r\n[00:01.00]a\r\n[00:02.00]b\r\n\r\n---\r\n"},
        {"HeadersRunTogether",
         {false, true, false, false},
         "",
         "Song:T  Singer:S  \r\na  b  \r\n\r\n"},
        {"LineBreaksOnly", {true, false, false, false}, "", "a\r\nb\r\n\r\n"},
        {"PathAndLabels",
         {false, false, true, true},
         "*",
         "/m/x.lrc\r\n[00:01.00]a  [00:02.00]b  \r\n\r\n*\r\n"},
    };
    // Every case uses the path /m/x.lrc, the two headers and the two entries above.
    for (const Case &c : cases)
        EXPECT_EQ(combineSection("/m/x.lrc", headers, entries, c.options, c.filler), c.section)
            << c.name;
    // Keep Header with no header found still ends the header line.
    EXPECT_EQ(combineSection("p", {}, entries, {false, true, false, false}, ""),
              "\r\na  b  \r\n\r\n");
}

// Tags match in any case, a missing closing bracket is accepted, the value stops at the first "]",
// and tags other than the four known ones give nullopt.
TEST(CombineSection, HeaderInformationByItsTag) {
    EXPECT_EQ(headerInformation("[ti:Song] "), "Song:Song");
    EXPECT_EQ(headerInformation("[AR:Someone] "), "Singer:Someone");
    EXPECT_EQ(headerInformation("[al:Album"), "Album:Album");
    EXPECT_EQ(headerInformation("[by:me]x] "), "Editor:me");
    EXPECT_EQ(headerInformation("[offset:500] "), std::nullopt);
}

} // namespace
} // namespace sorvanta
