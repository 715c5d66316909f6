#include "engine_files.h"

namespace sorvanta {
namespace {

class Ksc : public EngineFiles {};

TEST_F(Ksc, ReadsTheAddCalls) {
    const std::vector<ReadCase> cases = {
        {"karaoke.add('001:02.005', '001:04.500', '[H][e][l][l][o]', '500,500,500,500,495');",
         {{{1, 2, 5}, {1, 4, 500}, "Hello"}}},
        {"karaoke.add('1:02:03.45', '1:02:04.00', '[a] b', '1');",
         {{{62, 3, 450}, {62, 4, 0}, "a b"}}},
        // Each time is measured by its own length; ends come from the file alone.
        {"karaoke.add('00:01.000', '00:02.50', 'x', '1');\r\n"
         "karaoke.add('00:09.00','00:10.00','y','1');",
         {{{0, 1, 0}, {0, 2, 500}, "x"}, {{0, 9, 0}, {0, 10, 0}, "y"}}},
        // A doubled apostrophe is one apostrophe, in the syllables as in any field.
        {"karaoke.add('00:01.00', '00:02.00', '[I][''][m] [O]''[K]', '1');",
         {{{0, 1, 0}, {0, 2, 0}, "I'm O'K"}}},
        {"karaoke.add('00:01.00', '00:02.00', '', '');", {{{0, 1, 0}, {0, 2, 0}, ""}}},
        // Only lines that begin exactly with the call are entries.
        {" karaoke.add('00:01.00', '00:02.00', 'x', '1');\r\n"
         "Karaoke.add('00:01.00', '00:02.00', 'x', '1');\r\nkaraoke.add(\r\n"
         "karaoke.Font('Arial', 24, false);\r\n",
         {}},
        // Lines end at a lone LF; a byte-order mark is no part of the first line.
        {"\xEF\xBB\xBFkaraoke.add('00:01.00', '00:02.00', 'a', '1');\n"
         "karaoke.add('00:03.00', '00:04.00', 'b', '1');\n",
         {{{0, 1, 0}, {0, 2, 0}, "a"}, {{0, 3, 0}, {0, 4, 0}, "b"}}},
    };
    expectReads(&Engine::readKSC, cases);

    // A text starts empty, whatever its slot held.
    engine.clear();
    engine.Entries[1].Text = "left over";
    engine.readKSC(put("in", "karaoke.add('00:01.00', '00:02.00', '', '');"));
    EXPECT_EQ(engine.Entries[1].Text, "");
}

TEST_F(Ksc, ReadFailsOnBadTimesAndMissingFields) {
    const std::vector<std::string> files = {
        "karaoke.add('00:01.5', '00:02.00', 'x', '1');",
        "karaoke.add('00:01.00', '1:2:3:4.00', 'x', '1');",
        "karaoke.add('00:01.00', '00:02.00');",
        "karaoke.add('00:01.00', '00:02.00', 'never closed);",
    };
    expectRejects(&Engine::readKSC, files, "Unsupported Source KSC File!");
}

const std::vector<Expected> Karaoke = {
    {{0, 0, 0}, {0, 1, 6}, "I'm 2 \xe4\xbd\xa0"},
    {{0, 1, 6}, {0, 2, 0}, ""},
    {{0, 2, 0}, {0, 3, 1}, "a\\nb"},
    // Longer than 32.8 s on one character, and on each of two.
    {{0, 10, 0}, {1, 0, 0}, "-"},
    {{125, 30, 250}, {126, 40, 250}, "oh"},
};

TEST_F(Ksc, WritesTheScriptAndChangesTheTableAsItGoes) {
    fill(engine, Karaoke);
    engine.KeepHeader = true;
    engine.Artist = "Who's there";
    engine.Title = "It's";
    engine.writeKSC(dir / "out.ksc");
    EXPECT_EQ(bytes(dir / "out.ksc"), fixture("karaoke.ksc"));
    EXPECT_EQ(engine.Entries[1].StartMs, 5);
    EXPECT_EQ(engine.Entries[2].Text, " ");
    EXPECT_EQ(engine.Entries[3].Text, "a b");

    engine.clear();
    engine.KeepHeader = false;
    engine.writeKSC(dir / "out.ksc");
    EXPECT_EQ(bytes(dir / "out.ksc"), fixture("empty.ksc"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(Ksc, ReadsItsOwnScriptBack) {
    engine.readKSC(std::filesystem::path(SORVANTA_TEST_DATA) / "karaoke.ksc");
    expectEntries(engine,
                  {{{0, 0, 5}, {0, 1, 6}, "I'm 2 \xe4\xbd\xa0"},
                   {{0, 1, 6}, {0, 2, 0}, " "},
                   {{0, 2, 0}, {0, 3, 1}, "a b"},
                   {{0, 10, 0}, {1, 0, 0}, "-"},
                   {{125, 30, 250}, {126, 40, 250}, "oh"}},
                  "karaoke.ksc");
}

TEST_F(Ksc, WriteFailsWhenAShareLeaves32Bits) {
    fill(engine, {{{0, 0, 1}, {40000, 0, 0}, "x"}});
    const auto target = put("out.ksc", "old");
    engine.writeKSC(target);
    EXPECT_TRUE(engine.WriteFailed);
    EXPECT_EQ(reported, std::vector<std::string>{"Error writing KSC File!"});
    EXPECT_EQ(bytes(target), "old");
}

// The script goes to the file in pieces as it is made, a syllable's bytes at a time; in another
// character set no character falls apart at the edge of a piece, wherever the edges fall.
TEST_F(Ksc, WritesALongTextInTheLocaleCharsetWhole) {
    engine.Charset = Codec("GBK");
    constexpr int Characters = 1200000; // some 3.6 MB, several pieces
    std::string text, inGbk;
    for (int i = 0; i < Characters; ++i) {
        text += "\xe4\xb8\xad";
        inGbk += "\xd6\xd0";
    }
    fill(engine, {{{0, 1, 0}, {0, 2, 0}, text}});
    engine.writeKSC(dir / "out.ksc");
    ASSERT_FALSE(engine.WriteFailed);
    const std::string written = bytes(dir / "out.ksc");
    EXPECT_NE(written.find("', '" + inGbk + "', '"), std::string::npos);
    EXPECT_EQ(written.find('\xe4'), std::string::npos);
}

TEST_F(Ksc, LrcToKscToLrcKeepsTheLyrics) {
    const std::string lrc =
        "[00:01.00]I'm here\r\n[00:03.50]Don't go\r\n[01:02.99]\xe4\xbd\xa0 and me\r\n";
    convert(engine, put("in.lrc", lrc), &Engine::readLRC, dir / "mid.ksc", &Engine::writeKSC);
    convert(engine, dir / "mid.ksc", &Engine::readKSC, dir / "out.lrc", &Engine::writeLRC);
    EXPECT_EQ(bytes(dir / "out.lrc"), lrc);
}

} // namespace
} // namespace sorvanta
