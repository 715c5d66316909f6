#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_files.h"

namespace sorvanta {
namespace {

TEST(Offset, SplitsIntoPartsOfTheSameSign) {
    struct Case {
        double offset;
        std::int32_t a;
        std::int16_t b, c;
    };
    const std::vector<Case> cases = {
        {-1500, 0, -1, -500}, {1500, 0, 1, 500}, {61500, 1, 1, 500},      {0.5, 0, 0, 0},
        {1.5, 0, 0, 2},       {-0.5, 0, 0, 0},   {1e12, 16666666, 40, 0},
    };
    for (const auto &c : cases) {
        const auto parts = splitOffset(c.offset);
        ASSERT_TRUE(parts) << c.offset;
        EXPECT_EQ(parts->minutes, c.a) << c.offset;
        EXPECT_EQ(parts->seconds, c.b) << c.offset;
        EXPECT_EQ(parts->ms, c.c) << c.offset;
    }
    EXPECT_FALSE(splitOffset(INFINITY));
    EXPECT_FALSE(splitOffset(NAN));
    EXPECT_FALSE(splitOffset(1.3e14)); // whole minutes beyond 32 bits
}

TEST(Offset, ShiftsStartsAndEndsAndClampsAtZero) {
    struct Case {
        double offset;
        Time before, after;
    };
    const std::vector<Case> cases = {
        {1500, {0, 59, 800}, {1, 1, 300}},   {-1500, {0, 0, 500}, {0, 0, 0}},
        {-200, {1, 0, 100}, {0, 59, 900}},   {200, {0, 59, 800}, {1, 0, 0}},
        {1000, {0, 59, 0}, {1, 0, 0}},       {0, {3, 7, 9}, {3, 7, 9}},
        {0.5, {0, 1, 0}, {0, 1, 0}},         {1.5, {0, 1, 0}, {0, 1, 2}},
        {0, {0, 75, 5009}, {1, 20, 9}},      // stored beyond the usual ranges: normalised
        {1000, {0, 0, 32767}, {0, 33, 767}}, // no 16-bit overflow on the way
        {-60000, {0, 59, 999}, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        Engine engine;
        engine.LineCount = 1;
        Entry &e = engine.Entries[1];
        e.StartMin = e.EndMin = c.before.min;
        e.StartSec = e.EndSec = c.before.sec;
        e.StartMs = e.EndMs = c.before.ms;
        engine.doOffset(c.offset);
        EXPECT_EQ(startOf(e), c.after) << c.offset << " on " << c.before;
        EXPECT_EQ(endOf(e), c.after) << c.offset << " on " << c.before;
    }
}

TEST(Offset, TouchesOnlyEntriesOneToLineCount) {
    Engine engine;
    engine.LineCount = 0;
    engine.Entries[1].StartSec = 5;
    engine.doOffset(1000);
    EXPECT_EQ(engine.Entries[1].StartSec, 5);
    engine.LineCount = 1;
    engine.Entries[0].StartSec = 5;
    engine.doOffset(1000);
    EXPECT_EQ(engine.Entries[0].StartSec, 5);
    EXPECT_EQ(engine.Entries[1].StartSec, 6);
}

TEST(Ends, FromTheNextStartBorrowWhenNeeded) {
    struct Case {
        Time next, end;
    };
    const std::vector<Case> cases = {
        {{0, 3, 9}, {0, 3, 0}}, {{0, 2, 0}, {0, 1, 991}},   {{1, 0, 5}, {0, 59, 996}},
        {{0, 0, 3}, {0, 0, 0}}, {{2, 7, 509}, {2, 7, 500}},
    };
    for (const auto &c : cases) {
        Entry e, next;
        next.StartMin = c.next.min;
        next.StartSec = c.next.sec;
        next.StartMs = c.next.ms;
        setEndBefore(e, next);
        EXPECT_EQ(endOf(e), c.end) << c.next;
    }
}

TEST(Ends, LastLineLastsLastLineMs) {
    struct Case {
        Time start;
        std::int64_t lastLineMs;
        Time end;
    };
    const std::vector<Case> cases = {
        {{0, 3, 9}, 5000, {0, 8, 9}},     {{0, 58, 509}, 2500, {1, 1, 9}},
        {{1, 59, 999}, 1, {2, 0, 0}},     {{0, 1, 9}, 0, {0, 1, 9}},
        {{0, 1, 9}, 3600000, {60, 1, 9}},
    };
    for (const auto &c : cases) {
        Entry e;
        e.StartMin = c.start.min;
        e.StartSec = c.start.sec;
        e.StartMs = c.start.ms;
        setEndAfter(e, c.lastLineMs);
        EXPECT_EQ(endOf(e), c.end) << c.start << " + " << c.lastLineMs;
    }
}

TEST(Engine, Check10RemovesLineFeedsOnly) {
    Engine engine;
    engine.LineCount = 3;
    engine.Entries[1].Text = "a\nb";
    engine.Entries[2].Text = "\n\n";
    engine.Entries[3].Text = "x\\ny\r";
    engine.Entries[4].Text = "c\nd";
    engine.check10();
    EXPECT_EQ(engine.Entries[1].Text, "ab");
    EXPECT_EQ(engine.Entries[2].Text, "");
    EXPECT_EQ(engine.Entries[3].Text, "x\\ny\r");
    EXPECT_EQ(engine.Entries[4].Text, "c\nd");
}

TEST(Engine, ClearEmptiesTableAndFlagsButKeepsOptionsAndMessage) {
    Engine engine;
    engine.Title = engine.Artist = engine.Album = engine.Editor = engine.Duration = "x";
    engine.Offset = 5;
    engine.LineCount = 7;
    engine.ConvertFailed = engine.WriteFailed = true;
    engine.Message = "kept";
    engine.LastLineMs = 4000;
    engine.KeepHeader = true;
    for (int i : {0, 1, 5000}) {
        engine.Entries[i] = Entry{1, 2, 3, 4, 5, 6, "t"};
    }
    engine.clear();
    EXPECT_EQ(engine.Title + engine.Artist + engine.Album + engine.Editor + engine.Duration, "");
    EXPECT_EQ(engine.Offset, 0);
    EXPECT_EQ(engine.LineCount, 0);
    EXPECT_FALSE(engine.ConvertFailed || engine.WriteFailed);
    EXPECT_EQ(engine.Message, "kept");
    EXPECT_EQ(engine.LastLineMs, 4000);
    EXPECT_TRUE(engine.KeepHeader);
    for (int i : {0, 1, 5000}) {
        EXPECT_EQ(startOf(engine.Entries[i]), (Time{0, 0, 0}));
        EXPECT_EQ(endOf(engine.Entries[i]), (Time{0, 0, 0}));
        EXPECT_EQ(engine.Entries[i].Text, "");
    }
    EXPECT_EQ(engine.Entries.size(), 5001u);
}

TEST(Engine, FailureMessagesPerInstance) {
    const Engine single(EngineKind::SingleFile), timing(EngineKind::SubtitleTiming);
    EXPECT_EQ(single.failureMessage(Format::LRC, false), "Unsupported Source LRC File!");
    EXPECT_EQ(single.failureMessage(Format::TXT, true), "Error writing TXT File!");
    EXPECT_EQ(single.failureMessage(Format::SRT, true), "Error writing SRT File!");
    EXPECT_EQ(timing.failureMessage(Format::SRT, false), "Error Reading SRT File!");
    EXPECT_EQ(timing.failureMessage(Format::SRT, true), "Error Writing SRT File!");
    EXPECT_EQ(timing.failureMessage(Format::SSA, false), "Error Reading SSA File!");
    EXPECT_EQ(timing.failureMessage(Format::SSA, true), "Error Writing SSA File!");
}

} // namespace
} // namespace sorvanta
