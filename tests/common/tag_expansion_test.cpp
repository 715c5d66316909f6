/*
 * Tests the timed-line tools. expandTagLines cuts each time tag of a lyric file into CutTagEntry
 * text fields for minutes, seconds, hundredths and the line's text, under the Base or Extended
 * forms. tagWorkFileText and readTagEntries carry entries through a work file of four lines each
 * and read the fields as the chosen TagFields kind. sortTagEntries must match the
 * literalThreePasses reference even among equal times. readSortedTagEntries ties these together
 * through lrccon.tmp in the app's folder.
 */
#include "common/tag_expansion.h"

#include "support/headless_app.h"
#include "support/literal_three_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sorvanta {
namespace {

using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;

struct ExpansionCase {
    const char *name;
    const char *file;
    TagForms forms;
    std::vector<CutTagEntry> entries;
};

class TagExpansionLines : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(TagExpansionLines, GiveTheirEntries) {
    const ExpansionCase &c = GetParam();
    TagExpansion how;
    how.forms = c.forms;
    // Only the tag forms differ from the defaults of TagExpansion.
    const auto entries = expandTagLines(c.file, how);
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, c.entries);
}

constexpr TagForms Base = TagForms::Base;
constexpr TagForms Extended = TagForms::Extended;

// In Base the fields sit at fixed character places of a ten-character tag: in [1:23.45], places
// 2-3, 5-6 and 8-9 give 1:, 3. and 5]. Extended folds an hour into minutes with a blank on each
// side, so 01:02 gives ' 62 ' and 01:30 gives ' 90 '. Extended also gives no entry for a
// three-digit fraction, which Base just cuts. Once a short [mm:ss] tag is seen, later tags get
// fraction 0, even [00:07.50].
INSTANTIATE_TEST_SUITE_P(
    Table, TagExpansionLines,
    ::testing::Values(
        ExpansionCase{"OneTag", "[00:12.34]Hello", Base, {{"00", "12", "34", "Hello"}}},
        ExpansionCase{"TwoTagsShareTheText",
                      "[00:12.34][01:02.03]Hi",
                      Base,
                      {{"00", "12", "34", "Hi"}, {"01", "02", "03", "Hi"}}},
        // The loop stops where no "[" stands at the stride: the blank.
        ExpansionCase{"BlankBetweenTags",
                      "[00:12.34] [01:02.03]Hi",
                      Base,
                      {{"00", "12", "34", " [01:02.03]Hi"}}},
        ExpansionCase{"TagWithoutText", "[00:12.34]", Base, {{"00", "12", "34", " "}}},
        ExpansionCase{"HeadersBlankAndUntimedLinesGiveNothing",
                      "[ti:Song]\r\n[ar:x]\r\n\r\nplain text\r\n[00:01.00]a",
                      Base,
                      {{"00", "01", "00", "a"}}},
        ExpansionCase{"ShortTagModeStaysOn",
                      "[ti:x]\r\n[00:05]a\r\n[00:07.50]b",
                      Base,
                      {{"00", "05", "0", "a"}, {"00", "07", "0", "b"}}},
        ExpansionCase{"BaseCutsAtFixedPlaces", "[00:12.345]x", Base, {{"00", "12", "34", "x"}}},
        ExpansionCase{"ExtendedSkipsAnOddWidth", "[00:12.345]x", Extended, {}},
        ExpansionCase{
            "DigitsOtherThanAtTheirPlaces", "[1:23.45]x", Base, {{"1:", "3.", "5]", "x"}}},
        ExpansionCase{"LongMinutes", "[123:04.56]x", Extended, {{"123", "04", "56", "x"}}},
        ExpansionCase{"HourTag", "[01:02:03.45]x", Extended, {{" 62 ", "03", "45", "x"}}},
        ExpansionCase{"ShortLongMinutes", "[123:04]x", Extended, {{"123", "04", "00", "x"}}},
        ExpansionCase{"ShortHourTag", "[01:02:03]x", Extended, {{" 62 ", "03", "00", "x"}}},
        ExpansionCase{"HourTagsInARow",
                      "[01:30:05.25][00:00:01.00]x",
                      Extended,
                      {{" 90 ", "05", "25", "x"}, {" 0 ", "01", "00", "x"}}},
        // The base variant reads an hour tag as a standard one from its first characters.
        ExpansionCase{
            "BaseReadsAnHourTagAsStandard", "[01:02:03.45]x", Base, {{"01", "02", "03", "x"}}},
        ExpansionCase{
            "ExtendedStandard", "[00:12.34]Hello", Extended, {{"00", "12", "34", "Hello"}}},
        // A line whose text start is missing uses the one found on an earlier line.
        ExpansionCase{"LaterLineWithoutTextStart",
                      "[00:01.00]abc\r\n[00:02.00][",
                      Base,
                      {{"00", "01", "00", "abc"}, {"00", "02", "00", "["}, {"", "", "", "["}}},
        ExpansionCase{"LoneLineFeedsEndLines",
                      "[00:01.00]a\n[00:02.00]b",
                      Base,
                      {{"00", "01", "00", "a"}, {"00", "02", "00", "b"}}},
        ExpansionCase{
            "ByteOrderMarkSkipped", "\xEF\xBB\xBF[00:01.00]a", Base, {{"00", "01", "00", "a"}}},
        // A character is one UTF-8 sequence: the cut places count characters, not bytes.
        ExpansionCase{"WideCharactersCountAsOne",
                      "[0\xE4\xB8\x80:12.34]x",
                      Base,
                      {{"0\xE4\xB8\x80", "12", "34", "x"}}},
        ExpansionCase{"WideTextKeptWhole",
                      "[00:12.34]\xE6\xAD\x8C\xE8\xAF\x8D",
                      Base,
                      {{"00", "12", "34", "\xE6\xAD\x8C\xE8\xAF\x8D"}}},
        ExpansionCase{"EmptyFile", "", Base, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TagExpansion, FailsOnTheLinesItCannotRead) {
    const TagExpansion base;
    // A line holding only [ after a timed line fails the whole file.
    EXPECT_FALSE(expandTagLines("[00:01.00]a\r\n[\r\n", base));
    // A lyric line without a text start before any line had one.
    EXPECT_FALSE(expandTagLines("[00:01.00][", base));
    TagExpansion small;
    small.capacity = 2;
    // Capacity 2 takes the two entries of one line, but fails when a third entry would follow.
    EXPECT_TRUE(expandTagLines("[00:01.00][00:02.00]a", small));
    EXPECT_FALSE(expandTagLines("[00:01.00][00:02.00]a\r\n[00:03.00]b", small));
}

TEST(TagExpansion, ShortTagLineWithoutTextStartMayTakeItsLength) {
    TagExpansion how;
    how.textStartAtEnd = true;
    // With textStartAtEnd, a short-tag line with no text start is read instead of failing, and its
    // first entry gets [ as its text.
    const auto entries = expandTagLines("[00:05][00:06][", how);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].text, "[");
    // Not in short-tag mode the line still fails.
    EXPECT_FALSE(expandTagLines("[00:01.00][", how));
}

TEST(TagExpansion, HeaderLinesReachTheirListener) {
    std::vector<std::string> headers;
    TagExpansion how;
    how.headerLine = [&](std::string_view line) { headers.emplace_back(line); };
    ASSERT_TRUE(expandTagLines("[ti:Song]\r\n[00:01.00]a\r\n[offset:500]\r\n[Ar:x", how));
    // Header lines reach the listener both before and after timed lines, whatever the case of
    // their name. A line ended by CR LF arrives with a blank in place of the break; the unended
    // last line arrives as it stands.
    EXPECT_EQ(headers, (std::vector<std::string>{"[ti:Song] ", "[offset:500] ", "[Ar:x"}));
}

TEST(TagExpansion, WorkFileHoldsFourLinesPerEntry) {
    // Each field is written as it stands, blanks included, and is followed by CR LF.
    EXPECT_EQ(tagWorkFileText({{"00", "12", "34", "Hello"}, {" 62 ", "03", "00", " "}}),
              "00\r\n12\r\n34\r\nHello\r\n 62 \r\n03\r\n00\r\n \r\n");
}

TEST(TagExpansion, FieldsReadBackByTheUsersKind) {
    const std::string work =
        tagWorkFileText({{"05", "1:", "", "a"}, {" 62 ", "03", "45", ""}, {"123", "04", "0", "c"}});
    // NumericValue reads the leading number of each field and 0 for an empty one: 1: gives 1, and
    // ' 62 ' gives 62.
    const auto numbers = readTagEntries(work, 3, TagFields::NumericValue);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (std::vector<TagEntry>{{5, 1, 0, "a"}, {62, 3, 45, ""}, {123, 4, 0, "c"}}));
    // Divide and combine need numbers in the fields.
    EXPECT_FALSE(readTagEntries(work, 3, TagFields::Whole16));
    EXPECT_FALSE(readTagEntries(work, 3, TagFields::Numbers));
    const std::string good =
        tagWorkFileText({{"1:", " 62 ", "2.5", "x"}, {" 62 ", "3.5", "0", ""}});
    // Whole16 takes every field of good and rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
    const auto divide = readTagEntries(good, 2, TagFields::Whole16);
    ASSERT_TRUE(divide);
    EXPECT_EQ(*divide, (std::vector<TagEntry>{{1, 62, 2, "x"}, {62, 4, 0, ""}}));
    EXPECT_FALSE(readTagEntries(good, 2, TagFields::Numbers));
    // 99999 is beyond sixteen bits and fails the Whole16 read; inf fails the Numbers read.
    EXPECT_FALSE(
        readTagEntries(tagWorkFileText({{"00", "99999", "00", "x"}}), 1, TagFields::Whole16));
    EXPECT_FALSE(
        readTagEntries(tagWorkFileText({{"00", "inf", "00", "x"}}), 1, TagFields::Numbers));
    // A work file shorter than its count fails.
    EXPECT_FALSE(readTagEntries("00\r\n01\r\n", 1, TagFields::NumericValue));
}

TEST(TagSort, OrdersByMinutesSecondsHundredths) {
    std::vector<TagEntry> entries{
        {1, 0, 0, "c"}, {0, 59, 99, "b"}, {0, 59, 50, "a"}, {100, 1, 50, "e"}, {99, 59, 0, "d"}};
    sortTagEntries(entries);
    std::string order;
    for (const TagEntry &e : entries)
        order += e.text;
    EXPECT_EQ(order, "abcde");
}

TEST(TagSort, EqualTimesEndAsTheExchangePassesLeaveThem) {
    // Three entries at one time and one earlier: the passes leave c before a and b.
    std::vector<TagEntry> fixed{{0, 5, 0, "a"}, {0, 5, 0, "b"}, {0, 1, 0, "x"}, {0, 5, 0, "c"}};
    // Equal times are not kept in input order: a and b end up swapped, and c stays after them.
    sortTagEntries(fixed);
    std::string order;
    for (const TagEntry &e : fixed)
        order += e.text;
    EXPECT_EQ(order, "xbac");

    // Random tables: few distinct values with texts all different, and with texts often alike (a
    // line's own tags share theirs); and distinct times, i × 7919 hundredths, with halves.
    struct Kind {
        int values;
        int texts; // distinct texts; 0: each entry its own
        bool distinct;
    } kinds[] = {{3, 0, false}, {3, 2, false}, {0, 0, true}};
    // A fixed seed makes every round repeatable. The ASSERT stops at the first round that differs
    // and names it in the message.
    std::mt19937 random(21);
    for (const Kind &kind : kinds) {
        for (int round = 0; round < 200; ++round) {
            // Tables hold up to 40 entries where times repeat, and up to 300 where the times are
            // distinct.
            const int n = std::uniform_int_distribution<int>(0, kind.distinct ? 300 : 40)(random);
            std::vector<std::pair<TimeKey<double>, std::string>> tags;
            for (int i = 0; i < n; ++i) {
                const auto small = [&] { return double(random() % kind.values); };
                // i × 7919 modulo 360000 hundredths is split into minutes, seconds and halved
                // hundredths. For i = 1 that is 7919: 1 minute, 19 seconds and fraction 9.5.
                const TimeKey<double> time =
                    kind.distinct
                        ? TimeKey<double>{double(i * 7919 % 360000 / 6000),
                                          double(i * 7919 % 6000 / 100), i * 7919 % 100 / 2.0}
                        : TimeKey<double>{small(), small(), small()};
                // Texts are the entry's index, so all differ, or one of two values when texts is
                // 2.
                tags.push_back({time, std::to_string(kind.texts ? random() % kind.texts : i)});
            }
            std::shuffle(tags.begin(), tags.end(), random);
            std::vector<TagEntry> entries;
            for (const auto &[t, text] : tags)
                entries.push_back({t.minutes, t.seconds, t.fraction, text});
            std::vector<TagEntry> expected;
            // The reference sorts the same shuffled table. Its output, converted field by field,
            // is what sortTagEntries must give exactly.
            for (const auto &[t, text] : literalThreePasses(tags))
                expected.push_back({t.minutes, t.seconds, t.fraction, text});
            sortTagEntries(entries);
            ASSERT_EQ(entries, expected) << "round " << round;
        }
    }
}

TEST(TimeTag, FieldsBelowTenGetAZero) {
    EXPECT_EQ(timeTagOf(0, 12, 34), "[00:12.34]");
    EXPECT_EQ(timeTagOf(123, 4, 0), "[123:04.00]");
    EXPECT_EQ(timeTagOf(90, 5, 25), "[90:05.25]");
    // A field below ten just gets a zero in front of its own text, so 0.5 seconds shows as 00.5.
    EXPECT_EQ(timeTagOf(0, 0.5, 0), "[00:00.5.00]");
}

class TagWorkFileTest : public HeadlessTest {};

TEST_F(TagWorkFileTest, PassesTheEntriesThroughTheWorkFile) {
    const std::string source = app.path("song.lrc");
    writeBytes(source, "[ti:x]\r\n[00:02.00]b\r\n[00:01.00][00:03.00]a\r\n");
    const auto entries = readSortedTagEntries(app, source, TagExpansion{}, TagFields::NumericValue);
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<TagEntry>{{0, 1, 0, "a"}, {0, 2, 0, "b"}, {0, 3, 0, "a"}}));
    // The work file keeps the file's order: b, then both entries of the third line. The header
    // gives nothing, and only the returned entries are sorted.
    EXPECT_EQ(readBytes(app.path("lrccon.tmp")),
              "00\r\n02\r\n00\r\nb\r\n00\r\n01\r\n00\r\na\r\n00\r\n03\r\n00\r\na\r\n");
    // deleteTagWorkFile removes lrccon.tmp once the entries have been read.
    deleteTagWorkFile(app);
    EXPECT_FALSE(std::filesystem::exists(app.path("lrccon.tmp")));

    // A missing source gives no entries.
    EXPECT_FALSE(readSortedTagEntries(app, app.path("missing.lrc"), TagExpansion{},
                                      TagFields::NumericValue));
}

// A FIFO, a device or a folder chosen as the source fails at once, a FIFO without waiting for a
// writer, and writes no work file.
TEST_F(TagWorkFileTest, TakesOnlyARegularFile) {
    const std::string fifo = app.path("fifo.lrc");
    // mkfifo makes a FIFO to serve as the source; /dev/zero stands for a device.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(app.path("folder.lrc"));
    for (const std::string &source : {fifo, app.path("folder.lrc"), std::string("/dev/zero")}) {
        EXPECT_FALSE(expandTags(app, source, TagExpansion{})) << source;
        EXPECT_FALSE(std::filesystem::exists(app.path("lrccon.tmp"))) << source;
    }
}

} // namespace
} // namespace sorvanta
