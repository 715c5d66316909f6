/*
 * Checks the engine's time arithmetic and table handling directly, then runs the readers and
 * writers of each format through the EngineFiles fixture. The first tests set Entries and
 * LineCount by hand and call splitOffset, doOffset, setEndBefore, setEndAfter, check10 and clear,
 * comparing starts and ends as Time triples of minutes, seconds and milliseconds. The EveryFormat
 * tests adapt each read or write member to one Operation signature so that one loop covers every
 * format. They clear the fixture's reported list before each call so that the messages it holds
 * belong to that call alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <vector>

#include "engine/numbers.h"

#include "engine_files.h"

namespace sorvanta {
namespace {

// splitOffset gives minutes, seconds and milliseconds that all carry the offset's sign, rounding
// to whole milliseconds with halves going to the even one: 0.5 and -0.5 give 0, 1.5 gives 2. 61500
// splits as 1 min, 1 s, 500 ms; 1e12 ms is 1e9 s, that is 16666666 whole minutes with 40 s left.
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
    // Offsets without a finite value give no parts at all.
    EXPECT_FALSE(splitOffset(INFINITY));
    EXPECT_FALSE(splitOffset(NAN));
    EXPECT_FALSE(splitOffset(1.3e14)); // whole minutes beyond 32 bits
}

// doOffset moves both the start and the end of each entry by the offset in milliseconds, rounded
// as splitOffset rounds, and stops at zero instead of going below it.
TEST(Offset, ShiftsStartsAndEndsAndClampsAtZero) {
    struct Case {
        double offset;
        Time before, after;
    };
    // Traced: 1500 on 0:59.800 is 61300 ms, so 1:01.300; -200 on 1:00.100 borrows a minute, 60100
    // - 200 = 59900, so 0:59.900; -60000 on 0:59.999 would go negative and so clamps to zero.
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
        // A fresh engine for each case, so shifts from earlier cases never add up.
        Engine engine;
        engine.LineCount = 1;
        Entry &e = engine.Entries[1];
        // Start and end get the same value, so the one expected time checks both fields.
        e.StartMin = e.EndMin = c.before.min;
        e.StartSec = e.EndSec = c.before.sec;
        e.StartMs = e.EndMs = c.before.ms;
        engine.doOffset(c.offset);
        EXPECT_EQ(startOf(e), c.after) << c.offset << " on " << c.before;
        EXPECT_EQ(endOf(e), c.after) << c.offset << " on " << c.before;
    }
}

// With LineCount 0, slot 1 is left alone; with LineCount 1 only slot 1 moves, 5 s plus 1000 ms
// giving 6, while slot 0 is never shifted.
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

// setEndBefore ends an entry 9 ms before the next entry's start, borrowing from seconds and
// minutes when the milliseconds are too few and stopping at zero: 1:00.005 gives 0:59.996, and
// 0:00.003 gives 0:00.000.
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

// setEndAfter adds the given milliseconds to the start and carries into seconds and minutes:
// 0:58.509 plus 2500 ms is 61.009 s, so 1:01.009; 3600000 ms adds exactly 60 minutes; 0 leaves the
// end at the start.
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

// check10 strips only LF bytes, and only from entries 1 to LineCount: a backslash followed by n
// stays, a CR stays, and entry 5, past LineCount 4, keeps its LF.
TEST(Engine, Check10RemovesLineFeedsOnly) {
    Engine engine;
    engine.LineCount = 4;
    engine.Entries[1].Text = "a\nb";
    engine.Entries[2].Text = "\n\n";
    engine.Entries[3].Text = "x\\ny\r";
    // Entries that share a text share it without its line feeds.
    engine.Entries[4].Text = engine.Entries[1].Text;
    engine.Entries[5].Text = "c\nd";
    engine.check10();
    EXPECT_EQ(engine.Entries[1].Text, "ab");
    EXPECT_EQ(engine.Entries[2].Text, "");
    EXPECT_EQ(engine.Entries[3].Text, "x\\ny\r");
    // Equal addresses of the stored strings show that the two entries still hold one string, not
    // two equal copies.
    EXPECT_EQ(&engine.Entries[4].Text.str(), &engine.Entries[1].Text.str());
    EXPECT_EQ(engine.Entries[5].Text, "c\nd");
}

// clear resets the header strings, Offset, LineCount, both failure flags and every slot of
// Entries, slots 0 and 5000 included. Message, LastLineMs and KeepHeader survive.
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
    // The table keeps its slots 0 to 5000 after clear; only their contents are reset.
    EXPECT_EQ(engine.Entries.size(), 5001u);
}

// Operation gives readers, writers and the SMI writer one shared signature, so that one table of
// cases can hold them all.
class EveryFormat : public EngineFiles {
protected:
    using Operation = std::function<void(Engine &, const std::filesystem::path &)>;
    // Wraps a pointer to an Engine member that takes only a path.
    static Operation member(void (Engine::*op)(const std::filesystem::path &)) {
        return [op](Engine &e, const std::filesystem::path &p) { (e.*op)(p); };
    }
    // writeSMI takes a layout as well, so the layout is bound into the lambda here.
    static Operation smi(SmiLayout layout) {
        return [layout](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, layout); };
    }
};

// Under SubtitleTiming only the SRT and SSA readers are checked, with their "Error Reading"
// message; under SingleFile and Batch every reader reports "Unsupported Source" with its format's
// name. Either way a failed read sets ConvertFailed, leaves WriteFailed false, stores the message
// and reports it exactly once.
TEST_F(EveryFormat, ReadersReportTheirFailureOnceAndSetOnlyTheirFlag) {
    struct Case {
        EngineKind kind;
        Operation read;
        std::string message;
    };
    std::vector<Case> cases = {
        {EngineKind::SubtitleTiming, member(&Engine::readSRT), "Error Reading SRT File!"},
        {EngineKind::SubtitleTiming, member(&Engine::readSSA), "Error Reading SSA File!"},
    };
    for (EngineKind kind : {EngineKind::SingleFile, EngineKind::Batch})
        for (const auto &[read, name] : std::vector<std::pair<Operation, std::string>>{
                 {member(&Engine::readLRC), "LRC"},
                 {member(&Engine::readSRT), "SRT"},
                 {member(&Engine::readSSA), "SSA"},
                 {member(&Engine::readKSC), "KSC"},
                 {member(&Engine::readSMI), "SMI"},
                 {member(&Engine::readSNC), "SNC"},
                 {member(&Engine::readKRC), "KRC"},
                 {member(&Engine::readQLY), "QLY"},
             })
            cases.push_back({kind, read, "Unsupported Source " + name + " File!"});
    // A FIFO, a device or a folder is no source: each fails at once, none waits for a writer.
    const auto fifo = dir / "fifo";
    // mkfifo makes a named pipe that only its owner may read and write; the ASSERT ends the test
    // at once if no pipe can be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A path that does not exist, the pipe, the test folder itself and the endless device
    // /dev/zero.
    const std::vector<std::filesystem::path> sources = {dir / "missing", fifo, dir, "/dev/zero"};
    for (const auto &c : cases)
        for (const auto &source : sources) {
            Engine e(c.kind);
            attach(e);
            e.ProgramFolder = dir;
            // Cleared for each source, so that the one expected message is this read's own.
            reported.clear();
            c.read(e, source);
            EXPECT_TRUE(e.ConvertFailed) << c.message << " " << source;
            EXPECT_FALSE(e.WriteFailed) << c.message << " " << source;
            EXPECT_EQ(e.Message, c.message) << source;
            EXPECT_EQ(reported, std::vector<std::string>{c.message}) << source;
        }
}

// A writer that cannot finish leaves the old target as it was and no partial file beside it,
// whether the folder is missing or a text has no form in the file's character set.
TEST_F(EveryFormat, WritersReportTheirFailureOnceAndKeepTheOldTarget) {
    struct Case {
        EngineKind kind;
        Operation write;
        std::string message;
    };
    // Under SubtitleTiming only the SRT and SSA writers, with "Error Writing"; under the other
    // kinds every writer, with "Error writing". The frame writer reports as SRT, and both SMI
    // layouts report as SMI.
    std::vector<Case> cases = {
        {EngineKind::SubtitleTiming, member(&Engine::writeSRT), "Error Writing SRT File!"},
        {EngineKind::SubtitleTiming, member(&Engine::writeSSA), "Error Writing SSA File!"},
    };
    for (EngineKind kind : {EngineKind::SingleFile, EngineKind::Batch})
        for (const auto &[write, name] : std::vector<std::pair<Operation, std::string>>{
                 {member(&Engine::writeLRC), "LRC"},
                 {member(&Engine::writeSRT), "SRT"},
                 {member(&Engine::writeSRTframe), "SRT"},
                 {member(&Engine::writeSSA), "SSA"},
                 {member(&Engine::writeTXT), "TXT"},
                 {member(&Engine::writeKSC), "KSC"},
                 {smi(SmiLayout::SingleLine), "SMI"},
                 {smi(SmiLayout::DualLine), "SMI"},
                 {member(&Engine::writeSNC), "SNC"},
                 {member(&Engine::writeKRC), "KRC"},
                 {member(&Engine::writeQLY), "QLY"},
             })
            cases.push_back({kind, write, "Error writing " + name + " File!"});
    // put gives the target its old content, which every failed write must leave byte for byte.
    const auto target = put("out", "the good old file");
    for (const auto &c : cases) {
        Engine e(c.kind);
        attach(e);
        e.KeepHeader = true;
        e.Title = "T";
        // Each case gets the same one-entry table, with KeepHeader and a title, so that formats
        // writing a header have one to write.
        fill(e, {{{0, 1, 9}, {0, 2, 0}, "\xe4\xb8\xad"}});
        reported.clear();
        // The first write fails because its folder does not exist; the second, into the existing
        // target, fails on the charset, so two reports are expected.
        c.write(e, dir / "missing" / "out");
        e.Charset = Codec("ISO-8859-1"); // no form for the Chinese text
        c.write(e, target);
        // Under SubtitleTiming a failed write sets ConvertFailed, under the other kinds
        // WriteFailed; in these cases never both.
        const bool timing = c.kind == EngineKind::SubtitleTiming;
        EXPECT_EQ(e.WriteFailed, !timing) << c.message;
        EXPECT_EQ(e.ConvertFailed, timing) << c.message;
        EXPECT_EQ(reported, std::vector<std::string>(2, c.message));
        EXPECT_EQ(bytes(target), "the good old file") << c.message;
        EXPECT_EQ(filesInDir(), 1u) << c.message;
    }
}

// Header fields are written only by the writers that carry them, and nothing else is written
// without entries.
TEST_F(EveryFormat, WritersWithoutEntriesWriteOnlyTheirFixedAndHeaderLines) {
    // The header lines go right after the first blank line of the empty script; opening is the
    // offset just past its first CRLF CRLF.
    const std::string ksc = fixture("empty.ksc");
    const std::size_t opening = ksc.find("\r\n\r\n") + 4;
    struct Case {
        Operation write;
        std::string want;
    };
    // Only LRC and TXT write Duration; KSC writes singer, song name and a zero TimeOffset but no
    // album or editor; KRC writes the editor as <name>; the SRT writers and SNC write nothing at
    // all.
    const std::vector<Case> cases = {
        {member(&Engine::writeLRC), "[ti:T]\r\n[ar:A]\r\n[al:B]\r\n[by:E]\r\n[tim:03:25]\r\n"},
        {member(&Engine::writeSRT), ""},
        {member(&Engine::writeSRTframe), ""},
        {member(&Engine::writeSSA), fixture("empty.ssa")},
        {member(&Engine::writeTXT),
         "Song:T\r\nSinger:A\r\nAlbum:B\r\nEditor:E\r\nDuration:03:25\r\n"},
        {member(&Engine::writeKSC),
         ksc.substr(0, opening) +
             "karaoke.singer := 'A';\r\nkaraoke.songname := 'T';\r\nkaraoke.TimeOffset := 0;\r\n" +
             ksc.substr(opening)},
        {member(&Engine::writeSNC), ""},
        {member(&Engine::writeKRC), "<song>\r\n<title>T</title>\r\n<singer>A</singer>\r\n"
                                    "<album>B</album>\r\n<name>E</name>\r\n</song>\r\n\r\n"
                                    "<Lyric>\r\n</Lyric>\r\n"},
        {member(&Engine::writeQLY), "Song:T\r\nSinger:A\r\nAlbum:B\r\nEditor:E\r\n"},
    };
    engine.KeepHeader = true;
    engine.Title = "T";
    engine.Artist = "A";
    engine.Album = "B";
    engine.Editor = "E";
    engine.Duration = "03:25";
    // Every writer overwrites the same out file, so each comparison sees only that writer's
    // output.
    for (const auto &c : cases) {
        c.write(engine, dir / "out");
        EXPECT_EQ(bytes(dir / "out"), c.want);
    }
    EXPECT_TRUE(reported.empty());
}

// Entry 5000 is the last slot: one entry more fails the read, with no count set.
TEST_F(EveryFormat, ReadersHoldAtMost5000Entries) {
    struct Case {
        Operation read;
        std::string head;
        std::function<std::string(int)> entry;
    };
    // time turns i seconds into minutes and seconds, so the LRC, KRC and QLY entries get distinct
    // starts: i = 125 gives 02 and 05.
    const auto time = [](int i) { return padded(i / 60, 2) + ":" + padded(i % 60, 2); };
    const std::vector<Case> cases = {
        {member(&Engine::readLRC), "", [&](int i) { return "[" + time(i) + ".00]x\r\n"; }},
        {member(&Engine::readSRT), "",
         [](int i) {
             return std::to_string(i + 1) + "\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n";
         }},
        {member(&Engine::readSSA), "Format: Start, End, Text\r\n",
         [](int) { return "Dialogue: 0:00:01.00,0:00:02.00,x\r\n"; }},
        {member(&Engine::readKSC), "",
         [](int) { return "karaoke.add('00:01.00', '00:02.00', 'x', '1');\r\n"; }},
        {member(&Engine::readSNC), "",
         [](int) {
             return "\xe2\x91\xa9"
                    "00000100\r\nx\r\n";
         }},
        {member(&Engine::readKRC), "",
         [&](int i) { return "<line begin=\"" + time(i) + ".00\">x</line>\r\n"; }},
        {member(&Engine::readQLY), "", [&](int i) { return time(i) + "\r\nx\n\r\n"; }},
    };
    for (const auto &c : cases) {
        std::string file = c.head;
        // 5000 entries exactly: the most a read may hold.
        for (int i = 0; i < 5000; ++i)
            file += c.entry(i);
        // clear between the two reads resets LineCount and the table, so the second read starts
        // from an empty engine.
        engine.clear();
        c.read(engine, put("in", file));
        EXPECT_FALSE(engine.ConvertFailed) << c.entry(0);
        EXPECT_EQ(engine.LineCount, 5000) << c.entry(0);
        EXPECT_EQ(engine.Entries[5000].Text, "x") << c.entry(0);

        engine.clear();
        reported.clear();
        // One entry more, the 5001st, fails the whole read and reports it once.
        c.read(engine, put("in", file + c.entry(5000)));
        EXPECT_TRUE(engine.ConvertFailed) << c.entry(0);
        EXPECT_EQ(engine.LineCount, 0) << c.entry(0);
        EXPECT_EQ(reported.size(), 1u) << c.entry(0);
    }
}

} // namespace
} // namespace sorvanta
