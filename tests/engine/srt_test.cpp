/*
 * Tests the engine's SRT reader, its writers in milliseconds and in frames, and conversions to and
 * from LRC. Sources are put in dir and read with readSRT; expectReads compares entries, and
 * expectRejects checks that each broken file fails with one report. A two-digit fraction counts as
 * frames, 40 ms each at the default rate, so 12 reads as 480 ms.
 */
#include "engine_files.h"

namespace sorvanta {
namespace {

class Srt : public EngineFiles {};

// One numbered block with its time line and first text line, left open so cases can add text or
// end it.
const std::string block1 = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n";

TEST_F(Srt, ReadsBlocks) {
    // Text lines are joined with the break marker. Frame values are not carried into seconds: 50
    // gives {0,1,2000}. An 11-character side is read as frames too, so 0:00:01,999 takes 99 × 40 =
    // 3960 ms. A line of blanks ends a block like an empty one.
    const std::vector<ReadCase> cases = {
        {block1 + "World\r\n\r\n", {{{0, 1, 0}, {0, 2, 500}, "Hello\\nWorld"}}},
        {"1\r\n01:02:03,004 --> 01:02:03,005\r\nx", {{{62, 3, 4}, {62, 3, 5}, "x"}}},
        {"1\r\n00:00:01,12 --> 00:00:01,50\r\nx", {{{0, 1, 480}, {0, 1, 2000}, "x"}}},
        {"1\r\n0:00:01,500 --> 0:00:01,999\r\nx", {{{0, 1, 0}, {0, 1, 3960}, "x"}}},
        // A point where the comma stands counts as the comma.
        {"1\r\n00:00:01.500 --> 00:00:02.250\r\nx", {{{0, 1, 500}, {0, 2, 250}, "x"}}},
        // Without a comma there are no milliseconds.
        {"1\r\n00:00:01 --> 00:00:01.5\r\nx", {{{0, 1, 0}, {0, 1, 0}, "x"}}},
        {"1\r\n1:5.75 --> 00:00:01.50\r\nx", {{{65, 0, 0}, {0, 1, 0}, "x"}}},
        {block1 + "   \r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB",
         {{{0, 1, 0}, {0, 2, 500}, "Hello"}, {{0, 3, 0}, {0, 4, 0}, "B"}}},
        // Extra empty lines between blocks and at the end are skipped.
        {block1 + "\r\n\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n\r\n\r\n",
         {{{0, 1, 0}, {0, 2, 500}, "Hello"}, {{0, 3, 0}, {0, 4, 0}, "B"}}},
        // Gaps give cleared entries; the count is the highest number read.
        {"2\r\n00:00:01,000 --> 00:00:02,000\r\nB\r\n\r\n4\r\n00:00:05,000 --> 00:00:06,000\r\nD"
         "\r\n\r\n3\r\n00:00:03,000 --> 00:00:04,000\r\nC",
         {{{}, {}, ""},
          {{0, 1, 0}, {0, 2, 0}, "B"},
          {{0, 3, 0}, {0, 4, 0}, "C"},
          {{0, 5, 0}, {0, 6, 0}, "D"}}},
        {"\xEF\xBB\xBF" + block1, {{{0, 1, 0}, {0, 2, 500}, "Hello"}}},
        {"1\n00:00:01,000 --> 00:00:02,500\nHello\nWorld\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
         {{{0, 1, 0}, {0, 2, 500}, "Hello\\nWorld"}, {{0, 3, 0}, {0, 4, 0}, "B"}}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    expectReads(&Engine::readSRT, cases);
}

// Cues without text as other tools write them: one empty line, then the next block at once.
TEST_F(Srt, ReadsTheEmptyCuesOfOtherTools) {
    const std::string t1 = "00:00:01,000 --> 00:00:02,000\r\n";
    const std::string t2 = "00:00:03,000 --> 00:00:04,000\r\n";
    const std::string t3 = "00:00:05,000 --> 00:00:06,000\r\n";
    const Expected a{{0, 1, 0}, {0, 2, 0}, ""}, b{{0, 3, 0}, {0, 4, 0}, "B"};
    // After a time line, an empty line is the empty text only when a numbered block follows;
    // otherwise it stays in the text as a leading break. Blanks around a block number are
    // accepted.
    std::vector<ReadCase> cases = {
        {"1\r\n" + t1 + "\r\n2\r\n" + t2 + "B\r\n", {a, b}},
        // As this program writes an empty cue: its empty text line and the line that ends it.
        {"1\r\n" + t1 + "\r\n\r\n2\r\n" + t2 + "B\r\n\r\n", {a, b}},
        {"1\n" + t1 + "\n2\n" + t2 + "B\n", {a, b}},
        {"1\r\n" + t1 + "   \r\n 2 \r\n" + t2 + "B", {{a.start, a.end, "   "}, b}},
        {"1\r\n" + t1 + "\r\n2\r\n" + t2 + "\r\n3\r\n" + t3 + "C\r\n",
         {a, {b.start, b.end, ""}, {{0, 5, 0}, {0, 6, 0}, "C"}}},
        {"1\r\n" + t1 + "A\r\n\r\n2\r\n" + t2 + "\r\n",
         {{a.start, a.end, "A"}, {b.start, b.end, ""}}},
        // A first display line left empty, and lines that are no block, stay in the text.
        {"1\r\n" + t1 + "\r\nSecond\r\n\r\n2\r\n" + t2 + "B", {{a.start, a.end, "\\nSecond"}, b}},
        {"1\r\n" + t1 + "\r\n42\r\nx\r\n\r\n2\r\n" + t2 + "B", {{a.start, a.end, "\\n42\\nx"}, b}},
        {"1\r\n" + t1 + "\r\n2\r\n", {{a.start, a.end, "\\n2"}}},
    };
    // The lines read ahead after an empty cue, where a file that is decoded as it is read (another
    // character set) passes from its first piece of 256 KB to the next, inside the time line; the
    // next piece is as long, so that it takes the place of the first in memory.
    const std::string around = "1\r\n" + t1 + "\r\n\r\n2\r\n" + t2 + "\r\n3\r\n00:00:0";
    // The filler makes everything up to and including "00:00:0" exactly 256 KiB, so the first
    // piece ends inside the third time line.
    const std::string filler((std::size_t{256} << 10) - around.size(), 'x');
    // 300 KB of text after the break makes the second piece a full 256 KB as well.
    const std::string last(std::size_t{300} << 10, 'y');
    cases.push_back(
        {"1\r\n" + t1 + filler + "\r\n\r\n2\r\n" + t2 + "\r\n3\r\n" + t3 + last + "\r\n",
         {{a.start, a.end, filler}, {b.start, b.end, ""}, {{0, 5, 0}, {0, 6, 0}, last}}});
    // ISO-8859-1 is decoded as it is read, so both read paths are run over the same cases.
    for (const char *charset : {"UTF-8", "ISO-8859-1"}) {
        SCOPED_TRACE(charset);
        engine.Charset = Codec(charset);
        expectReads(&Engine::readSRT, cases);
    }
}

TEST_F(Srt, ReadsFramesAtTheRateOfTheInstance) {
    struct Case {
        EngineKind kind;
        int frameRate;
        std::string side;
        std::int16_t ms;
    };
    // Batch at 30 fps: 29 × 1000 / 30 = 966 ms, truncated. SubtitleTiming reads at 40 ms a frame
    // whatever FrameRate says: 12 gives 480 at rate 30, and 24 gives 960 at rate 1.
    const std::vector<Case> cases = {
        {EngineKind::SingleFile, 25, "00:00:01,12", 480},
        {EngineKind::Batch, 30, "00:00:01,29", 966},
        {EngineKind::SingleFile, 30, "00:00:01,00", 0},
        {EngineKind::SubtitleTiming, 30, "00:00:01,12", 480},
        {EngineKind::SubtitleTiming, 1, "00:00:01,24", 960},
    };
    for (const auto &c : cases) {
        // A fresh Engine of each kind is used, not the fixture's engine, so the kind decides the
        // rate.
        Engine e(c.kind);
        e.FrameRate = static_cast<std::int16_t>(c.frameRate);
        e.readSRT(put("in.srt", "1\r\n" + c.side + " --> " + c.side + "\r\nx"));
        EXPECT_FALSE(e.ConvertFailed) << c.side;
        EXPECT_EQ(e.Entries[1].StartMs, c.ms) << c.side << " at " << c.frameRate;
    }
}

TEST_F(Srt, RejectsBrokenFilesOnceThroughTheSink) {
    // Rejected here: a missing time line, a wrong arrow, a trailing blank, three-digit hours, a
    // one-digit fraction, four fields, block numbers outside 0 to 5000, a five-digit fraction, and
    // a block with no text at the end of the file.
    const std::vector<std::string> files = {
        "1",
        "1\r\n00:00:01,000 --> 00:00:02,000",
        "1\r\n00:00:01,000 -> 00:00:02,000\r\nx",
        "1\r\n00:00:01,000 --> 00:00:02,000 \r\nx",
        "1\r\n000:00:01,000 --> 00:00:02,000\r\nx",
        "1\r\n00:00:01,0 --> 00:00:02,000\r\nx",
        "1\r\n0:0:0:1,000 --> 00:00:02,000\r\nx",
        "1\r\n0:0:0:1 --> 00:00:02,000\r\nx",
        "5001\r\n00:00:01,000 --> 00:00:02,000\r\nx",
        "-1\r\n00:00:01,000 --> 00:00:02,000\r\nx",
        "99999\r\n00:00:01,000 --> 00:00:02,000\r\nx",
        "1\r\n00:00:01,99999 --> 00:00:02,000\r\nx",
        "1\r\n00:00:01,\xe4\xb8\xad --> 00:00:02,000\r\nx", // 12 bytes, 10 characters
        block1 + "\r\n2\r\n",
    };
    expectRejects(&Engine::readSRT, files, "Unsupported Source SRT File!");
    EXPECT_EQ(engine.Entries[1].Text, "Hello"); // read before the failure, and kept
}

TEST_F(Srt, HoldsBlockNumbersUpTo5000) {
    // 5000 is the highest number accepted; block 0 is stored in Entries[0] and leaves LineCount at
    // 5000.
    engine.readSRT(put("in.srt", "5000\r\n00:00:01,000 --> 00:00:02,000\r\nlast\r\n\r\n"
                                 "0\r\n00:00:01,000 --> 00:00:02,000\r\nnever written\r\n"));
    EXPECT_FALSE(engine.ConvertFailed);
    EXPECT_EQ(engine.LineCount, 5000);
    EXPECT_EQ(engine.Entries[5000].Text, "last");
    EXPECT_EQ(engine.Entries[0].Text, "never written");
}

TEST_F(Srt, WritesBlocksAndFrames) {
    struct Case {
        Time start, end;
        std::string text;
        std::string times, frames, lines;
    };
    // Times are written as stored, with no bias removed, and minutes past 59 go into hours: 6000
    // min is 100:00:00. Frames are ms / 40, truncated: 999 gives 24 and 50 gives 01. Each break
    // marker becomes CRLF, so a trailing one adds an empty line, while a raw newline is copied as
    // it is.
    const std::vector<Case> cases = {
        {{62, 3, 4},
         {6000, 0, 50},
         "a",
         "01:02:03,004 --> 100:00:00,050",
         "01:02:03,00 --> 100:00:00,01",
         "a\r\n"},
        {{0, 1, 9},
         {0, 1, 999},
         "",
         "00:00:01,009 --> 00:00:01,999",
         "00:00:01,00 --> 00:00:01,24",
         "\r\n"},
        {{0, 0, 480},
         {0, 0, 39},
         "a\\nb\\n",
         "00:00:00,480 --> 00:00:00,039",
         "00:00:00,12 --> 00:00:00,00",
         "a\r\nb\r\n\r\n"},
        {{0, 0, 5},
         {0, 10, 100},
         "x\ny",
         "00:00:00,005 --> 00:00:10,100",
         "00:00:00,00 --> 00:00:10,02",
         "x\ny\r\n"},
    };
    std::string srt, frames;
    // The entries are put straight into the table, so LineCount is set here by hand.
    engine.LineCount = static_cast<std::int16_t>(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Entry &e = engine.Entries[i + 1];
        e = Entry{cases[i].start.min, cases[i].start.sec, cases[i].start.ms, cases[i].end.min,
                  cases[i].end.sec,   cases[i].end.ms,    cases[i].text};
        const std::string number = std::to_string(i + 1) + "\r\n";
        srt += number + cases[i].times + "\r\n" + cases[i].lines + "\r\n";
        frames += number + cases[i].frames + "\r\n" + cases[i].lines + "\r\n";
    }
    engine.writeSRT(dir / "out.srt");
    EXPECT_EQ(bytes(dir / "out.srt"), srt);
    engine.writeSRTframe(dir / "out.srt");
    EXPECT_EQ(bytes(dir / "out.srt"), frames);
    // With no entries the writer produces an empty file.
    engine.LineCount = 0;
    engine.writeSRT(dir / "out.srt");
    EXPECT_EQ(bytes(dir / "out.srt"), "");
    EXPECT_TRUE(reported.empty());
}

TEST_F(Srt, ConvertsAndRoundTrips) {
    struct Step {
        std::string source;
        void (Engine::*read)(const std::filesystem::path &);
        void (Engine::*write)(const std::filesystem::path &);
        std::string want;
    };
    // Each step reads a data file, writes it with another format's writer and compares the result
    // with a fixture; the LF source must give the same output as the CRLF one.
    const std::vector<Step> steps = {
        {"subtitle.srt", &Engine::readSRT, &Engine::writeSRT, "subtitle-out.srt"},
        {"subtitle-lf.srt", &Engine::readSRT, &Engine::writeSRT, "subtitle-out.srt"},
        {"subtitle.srt", &Engine::readSRT, &Engine::writeLRC, "subtitle.lrc"},
        {"subtitle.lrc", &Engine::readLRC, &Engine::writeSRT, "subtitle-back.srt"},
        {"song.srt", &Engine::readSRT, &Engine::writeSRT, "song.srt"},
    };
    engine.KeepHeader = true;
    for (const auto &s : steps) {
        const auto target = dir / ("out-" + s.want);
        convert(engine, std::filesystem::path(SORVANTA_TEST_DATA) / s.source, s.read, target,
                s.write);
        EXPECT_EQ(bytes(target), fixture(s.want)) << s.source << " to " << s.want;
    }
}

// The second file has no block 2, so entry 2 must come out with zero times and no text, not as B
// from the first file.
TEST_F(Srt, SecondConversionShowsNothingOfTheFirst) {
    const auto first = put("first.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n"
                                        "2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n\r\n"
                                        "3\r\n00:00:05,000 --> 00:00:06,000\r\nC\r\n");
    const auto second = put("second.srt", "1\r\n00:00:07,000 --> 00:00:08,000\r\nX\r\n\r\n"
                                          "3\r\n00:00:09,000 --> 00:00:10,000\r\nZ\r\n");
    convert(engine, first, &Engine::readSRT, dir / "a.srt", &Engine::writeSRT);
    convert(engine, second, &Engine::readSRT, dir / "b.srt", &Engine::writeSRT);
    EXPECT_EQ(bytes(dir / "b.srt"), "1\r\n00:00:07,000 --> 00:00:08,000\r\nX\r\n\r\n"
                                    "2\r\n00:00:00,000 --> 00:00:00,000\r\n\r\n\r\n"
                                    "3\r\n00:00:09,000 --> 00:00:10,000\r\nZ\r\n\r\n");
}

} // namespace
} // namespace sorvanta
