/*
 * Tests for the subtitle time helpers. storedTime turns a working time in single-precision seconds
 * into minute, second and millisecond fields, with rounding and carries, and workingSeconds and
 * storedTimeText read those fields back. endReversedEntries and resolveOverlaps change a vector of
 * entries in place; in that vector slot 0 is unused, and the count passed is the last index used.
 * resolveOverlaps gets its answer from a callback, and these cases expect that callback to be
 * called at most once per pass.
 */
#include "timing/subtitle_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

// The fields are minutes, seconds and milliseconds, in that order: 3725.009 s becomes {62, 5, 9},
// because 3725 = 62 × 60 + 5.
TEST(SubtitleTimes, WorkingTimeIsStoredRoundedWithItsCarries) {
    struct Case {
        float seconds;
        StoredTime stored;
    };
    const Case cases[] = {
        {12.9997f, {0, 13, 0}}, // 999.7 ms rounds up: a second, not 1000 ms
        {59.9996f, {1, 0, 0}},  // and 60 seconds carry into a minute
        {61.25f, {1, 1, 250}},  {3725.009f, {62, 5, 9}}, // hours stay folded into the minutes
        {0.0f, {0, 0, 0}},      {-0.5f, {0, 0, 0}},      // never below zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(storedTime(c.seconds), c.stored) << c.seconds;
}

TEST(SubtitleTimes, StoredFieldsReadAsSecondsAndAsClockText) {
    // The exact float comparison means the result must round to the same single as the literal: 1
    // min 2 s 500 ms gives 60 + 2 + 0.5 = 62.5.
    EXPECT_EQ(workingSeconds(1, 2, 500), 62.5f);
    EXPECT_EQ(workingSeconds(0, 12, 340), 12.34f);
    // Hours come out of the minutes only here: 62 min shows as 01:02 and 605 min as 10:05, with
    // milliseconds padded to three digits.
    EXPECT_EQ(storedTimeText(62, 5, 9), "01:02:05.009");
    EXPECT_EQ(storedTimeText(0, 0, 0), "00:00:00.000");
    EXPECT_EQ(storedTimeText(605, 3, 45), "10:05:03.045");
}

// An entry from "m:ss.mmm" start and end.
Entry entry(std::int32_t startMin, std::int32_t startSec, std::int16_t startMs, std::int32_t endMin,
            std::int32_t endSec, std::int16_t endMs) {
    // The text is left empty because these tests look only at the times.
    return Entry{startMin, startSec, startMs, endMin, endSec, endMs, ""};
}

// No field is zero-padded, so 5 ms prints as ".5" and 510 ms as ".510". The expected strings below
// follow this: "0:15.10" means 15 s 10 ms.
std::string times(const Entry &e) {
    return std::to_string(e.StartMin) + ":" + std::to_string(e.StartSec) + "." +
           std::to_string(e.StartMs) + "-" + std::to_string(e.EndMin) + ":" +
           std::to_string(e.EndSec) + "." + std::to_string(e.EndMs);
}

// Only an entry that ends before it starts changes, as showing it in the window would change it.
// Judged in whole milliseconds: past 16,384 s the singles of the two times of a 1 ms reversal are
// equal.
TEST(SubtitleTimes, EntriesThatEndBeforeTheyStartEndASecondAfterTheirStart) {
    struct Case {
        const char *what;
        Entry before;
        const char *after;
    };
    // From 283 min on, that is 16,980 s, the spacing between singles is 2^-9 s, about 1.95 ms, so
    // a 1 ms reversal can only be seen in whole milliseconds.
    const Case cases[] = {
        {"ends before it starts", entry(0, 5, 0, 0, 1, 0), "0:5.0-0:6.0"},
        {"in order", entry(0, 7, 0, 0, 8, 0), "0:7.0-0:8.0"},
        {"of no length: stays as it is", entry(0, 9, 0, 0, 9, 0), "0:9.0-0:9.0"},
        {"the seconds carry into a minute", entry(1, 59, 500, 0, 3, 0), "1:59.500-2:0.500"},
        {"a millisecond before its start", entry(0, 12, 999, 0, 12, 998), "0:12.999-0:13.999"},
        {"a millisecond before its start at 01:40:20", entry(100, 20, 4, 100, 20, 3),
         "100:20.4-100:21.4"},
        {"a millisecond before its start at 04:43:20", entry(283, 20, 4, 283, 20, 3),
         "283:20.4-283:21.4"},
        {"a millisecond before its start at 05:00:00", entry(300, 0, 2, 300, 0, 1),
         "300:0.2-300:1.2"},
        {"of no length at 04:43:20: stays as it is", entry(283, 20, 4, 283, 20, 4),
         "283:20.4-283:20.4"},
    };
    // Slot 0 is a default Entry, so case i lands at index i + 1 and the count is simply the number
    // of cases.
    std::vector<Entry> entries = {Entry{}};
    for (const Case &c : cases)
        entries.push_back(c.before);
    // Every case goes through one call, so the cases also check that no entry affects its
    // neighbours.
    endReversedEntries(entries, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(times(entries[i + 1]), cases[i].after) << cases[i].what;
}

TEST(SubtitleTimes, OverlapsAreResolvedByOneAnswer) {
    struct Case {
        const char *what;
        std::vector<Entry> entries; // 1 to count; slot 0 unused
        Answer answer;
        int questions;
        std::vector<std::string> after;
    };
    // Every entry list below starts with this placeholder for the unused slot 0.
    const Entry none{};
    // Worked example for "Yes delays whole": entry 2 runs from 12.000 to 15.010 and the former
    // ends at 15.000. A new start of 15.010 would equal entry 2's end, so the whole entry is moved
    // instead. It keeps its 3.010 s length and becomes 15.010 to 18.020. In "a delayed entry is
    // judged on its new end", entry 2 (5 to 6) is moved to 10.010 to 11.010. That move makes entry
    // 3 (7 to 9) overlap, and it becomes 11.020 to 13.020 under the same single answer.
    const Case cases[] = {
        {"Yes: the latter starts 10 ms after the former ends",
         {none, entry(0, 1, 0, 0, 5, 500), entry(0, 5, 0, 0, 8, 0)},
         Answer::Yes,
         1,
         {"0:1.0-0:5.500", "0:5.510-0:8.0"}},
        {"No: the former ends 10 ms before the latter starts",
         {none, entry(0, 1, 0, 0, 5, 500), entry(0, 5, 0, 0, 8, 0)},
         Answer::No,
         1,
         {"0:1.0-0:4.990", "0:5.0-0:8.0"}},
        {"Cancel: as they are",
         {none, entry(0, 1, 0, 0, 5, 500), entry(0, 5, 0, 0, 8, 0)},
         Answer::Cancel,
         1,
         {"0:1.0-0:5.500", "0:5.0-0:8.0"}},
        {"a closed box counts as Cancel",
         {none, entry(0, 1, 0, 0, 5, 500), entry(0, 5, 0, 0, 8, 0)},
         Answer::Ok,
         1,
         {"0:1.0-0:5.500", "0:5.0-0:8.0"}},
        {"Yes carries milliseconds and seconds",
         {none, entry(0, 50, 0, 0, 59, 995), entry(0, 58, 0, 1, 5, 0)},
         Answer::Yes,
         1,
         {"0:50.0-0:59.995", "1:0.5-1:5.0"}},
        {"No borrows milliseconds and seconds",
         {none, entry(0, 50, 0, 1, 2, 0), entry(1, 0, 5, 1, 5, 0)},
         Answer::No,
         1,
         {"0:50.0-0:59.995", "1:0.5-1:5.0"}},
        {"No leaves the pair as it was where the former would end at 0:00.000",
         {none, entry(0, 0, 0, 0, 1, 0), entry(0, 0, 5, 0, 2, 0)},
         Answer::No,
         1,
         {"0:0.0-0:1.0", "0:0.5-0:2.0"}},
        {"No leaves the pair as it was where the former would have no length",
         {none, entry(0, 30, 0, 0, 35, 0), entry(0, 30, 10, 0, 40, 0)},
         Answer::No,
         1,
         {"0:30.0-0:35.0", "0:30.10-0:40.0"}},
        {"Yes delays whole a latter that would have no length, keeping its length",
         {none, entry(0, 1, 0, 0, 15, 0), entry(0, 12, 0, 0, 15, 10)},
         Answer::Yes,
         1,
         {"0:1.0-0:15.0", "0:15.10-0:18.20"}},
        {"Yes leaves a latter of no length as it is",
         {none, entry(0, 1, 0, 0, 9, 0), entry(0, 5, 0, 0, 5, 0)},
         Answer::Yes,
         1,
         {"0:1.0-0:9.0", "0:5.0-0:5.0"}},
        {"No leaves a former of no length as it is",
         {none, entry(0, 5, 0, 0, 5, 0), entry(0, 4, 0, 0, 8, 0)},
         Answer::No,
         1,
         {"0:5.0-0:5.0", "0:4.0-0:8.0"}},
        {"Yes past 16,384 s, on a latter that was ended a second after its start",
         {none, entry(283, 20, 0, 283, 20, 10), entry(283, 20, 4, 283, 21, 4)},
         Answer::Yes,
         1,
         {"283:20.0-283:20.10", "283:20.20-283:21.4"}},
        {"a 1 ms overlap past 16,384 s is one: Yes",
         {none, entry(300, 9, 0, 300, 10, 4), entry(300, 10, 3, 300, 12, 0)},
         Answer::Yes,
         1,
         {"300:9.0-300:10.4", "300:10.14-300:12.0"}},
        {"a 1 ms overlap past 16,384 s is one: No",
         {none, entry(300, 9, 0, 300, 10, 4), entry(300, 10, 3, 300, 12, 0)},
         Answer::No,
         1,
         {"300:9.0-300:9.993", "300:10.3-300:12.0"}},
        {"an end equal to the next start is no overlap",
         {none, entry(0, 1, 0, 0, 5, 0), entry(0, 5, 0, 0, 8, 0)},
         Answer::Yes,
         0,
         {"0:1.0-0:5.0", "0:5.0-0:8.0"}},
        {"Yes delays an entry that lay inside the former whole: it keeps its length",
         {none, entry(0, 1, 0, 0, 9, 0), entry(0, 5, 0, 0, 8, 0)},
         Answer::Yes,
         1,
         {"0:1.0-0:9.0", "0:9.10-0:12.10"}},
        {"the delayed end carries too",
         {none, entry(0, 50, 0, 0, 59, 995), entry(0, 55, 0, 0, 59, 0)},
         Answer::Yes,
         1,
         {"0:50.0-0:59.995", "1:0.5-1:4.5"}},
        {"a delayed entry is judged on its new end against the next",
         {none, entry(0, 1, 0, 0, 10, 0), entry(0, 5, 0, 0, 6, 0), entry(0, 7, 0, 0, 9, 0)},
         Answer::Yes,
         1,
         {"0:1.0-0:10.0", "0:10.10-0:11.10", "0:11.20-0:13.20"}},
        {"No leaves entries out of order as they were, and resolves the next pair",
         {none, entry(0, 1, 0, 0, 5, 0), entry(0, 0, 500, 0, 2, 0), entry(0, 1, 500, 0, 3, 0)},
         Answer::No,
         1,
         {"0:1.0-0:5.0", "0:0.500-0:1.490", "0:1.500-0:3.0"}},
        {"two overlapping pairs, one question, one answer for both",
         {none, entry(0, 1, 0, 0, 3, 0), entry(0, 2, 0, 0, 5, 0), entry(0, 4, 0, 0, 6, 0)},
         Answer::No,
         1,
         {"0:1.0-0:1.990", "0:2.0-0:3.990", "0:4.0-0:6.0"}},
        {"Cancel leaves every later pair too",
         {none, entry(0, 1, 0, 0, 3, 0), entry(0, 2, 0, 0, 5, 0), entry(0, 4, 0, 0, 6, 0)},
         Answer::Cancel,
         1,
         {"0:1.0-0:3.0", "0:2.0-0:5.0", "0:4.0-0:6.0"}},
        {"a single entry asks nothing",
         {none, entry(0, 5, 0, 0, 1, 0)},
         Answer::Yes,
         0,
         {"0:5.0-0:1.0"}},
    };
    for (const Case &c : cases) {
        std::vector<Entry> entries = c.entries;
        int asked = 0;
        // Each list has one slot more than its entries, so the count is size - 1. The callback
        // counts how often it is asked and always returns the case's answer.
        resolveOverlaps(entries, static_cast<int>(entries.size()) - 1, [&] {
            ++asked;
            return c.answer;
        });
        // Zero questions are expected when no end passes the next start, an equal end included, or
        // when there is only one entry.
        EXPECT_EQ(asked, c.questions) << c.what;
        std::vector<std::string> after;
        for (std::size_t i = 1; i < entries.size(); ++i)
            after.push_back(times(entries[i]));
        // The entries are compared after the pass, without slot 0, in the same unpadded form as
        // the expected strings.
        EXPECT_EQ(after, c.after) << c.what;
    }
}

} // namespace
} // namespace sorvanta
