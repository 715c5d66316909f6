/*
 * Tests the engine's SNC reader and writer. Time lines start with the TEN mark and hold eight
 * digits; each one is paired with the text line that follows it. Read and reject cases go through
 * expectReads and expectRejects, and writes are compared with UTF-8 and GBK fixtures and then read
 * back.
 */
#include "engine_files.h"

namespace sorvanta {
namespace {

class Snc : public EngineFiles {};

#define TEN "\xe2\x91\xa9"    // ⑩
#define TWELVE "\xe2\x91\xbf" // ⑿

TEST_F(Snc, ReadsTimeAndTextLinePairs) {
    // The digits are hours, minutes, seconds and hundredths, plus the 9 ms bias: 00095999 gives
    // {9,59,999} and 01000000 gives {60,0,9}. An entry ends at the next start without the bias,
    // and the last one ends 5 s after its own start.
    const std::vector<ReadCase> cases = {
        {TEN "00095999" TWELVE "\r\nHello\r\n" TEN "01000000" TWELVE "\r\nWorld",
         {{{9, 59, 999}, {60, 0, 0}, "Hello"}, {{60, 0, 9}, {60, 5, 9}, "World"}}},
        {TEN "00005850\r\nlast", {{{0, 58, 509}, {1, 3, 509}, "last"}}},
        // The line after a time line is its text, whatever it holds.
        {TEN "00000100\r\n" TEN "00000200\r\n", {{{0, 1, 9}, {0, 6, 9}, TEN "00000200"}}},
        // Lines before and between pairs are skipped.
        {"[header]\r\n" TEN "00000100\r\na\r\nstray\r\n\r\n" TEN "00000200\r\nb",
         {{{0, 1, 9}, {0, 2, 0}, "a"}, {{0, 2, 9}, {0, 7, 9}, "b"}}},
        {"\xEF\xBB\xBF" TEN "00000100\n\xe4\xbd\xa0\n" TEN "00000200\nb\n",
         {{{0, 1, 9}, {0, 2, 0}, "\xe4\xbd\xa0"}, {{0, 2, 9}, {0, 7, 9}, "b"}}},
        {"no time lines", {}},
    };
    expectReads(&Engine::readSNC, cases);
}

TEST_F(Snc, ReadFailsOnATimeLineWithoutText) {
    expectRejects(&Engine::readSNC, {TEN "00000100\r\na\r\n" TEN "00000200\r\n"},
                  "Unsupported Source SNC File!");
}

const std::vector<Expected> Song = {
    {{0, 0, 9}, {0, 5, 0}, "Hello\\nworld"},
    {{9, 59, 990}, {75, 5, 0}, "\xe4\xb8\xad\xe6\x96\x87 text"},
    {{75, 5, 9}, {75, 10, 9}, ""},
};

// The marks are written in the file's character set: UTF-8 here, two bytes each under GBK.
TEST_F(Snc, WritesMarksInTheFilesCharacterSet) {
    struct Case {
        std::string charset, fixture;
    };
    for (const Case &c : {Case{"UTF-8", "song.snc"}, Case{"GBK", "song-gbk.snc"}}) {
        engine.clear();
        engine.Charset = Codec(c.charset);
        fill(engine, Song);
        engine.writeSNC(dir / "out.snc");
        EXPECT_EQ(bytes(dir / "out.snc"), fixture(c.fixture)) << c.charset;

        engine.clear();
        engine.readSNC(dir / "out.snc");
        // Read back, the break marker becomes a blank, and the 990 ms start comes back as 999
        // because the hundredths pick up the bias.
        expectEntries(engine,
                      {{{0, 0, 9}, {9, 59, 990}, "Hello world"},
                       {{9, 59, 999}, {75, 5, 0}, "\xe4\xb8\xad\xe6\x96\x87 text"},
                       {{75, 5, 9}, {75, 10, 9}, ""}},
                      c.charset);
    }
    EXPECT_TRUE(reported.empty());
}

// ISO-8859-1 cannot encode the marks, so the write fails with one report, and the old file stays
// with no other file left in dir.
TEST_F(Snc, WriteFailsWhereTheCharacterSetLacksTheMarks) {
    const auto target = put("out.snc", "old");
    engine.Charset = Codec("ISO-8859-1");
    fill(engine, {{{0, 1, 9}, {0, 2, 0}, "plain"}});
    engine.writeSNC(target);
    EXPECT_TRUE(engine.WriteFailed);
    EXPECT_EQ(reported, std::vector<std::string>{"Error writing SNC File!"});
    EXPECT_EQ(bytes(target), "old");
    EXPECT_EQ(filesInDir(), 1u);
}

} // namespace
} // namespace sorvanta
