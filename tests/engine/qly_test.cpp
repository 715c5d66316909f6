#include "engine_files.h"

namespace sorvanta {
namespace {

class Qly : public EngineFiles {};

TEST_F(Qly, ReadsTimeLinesAndTexts) {
    const std::vector<ReadCase> cases = {
        {"03:07\r\nHello\n\r\n", {{{3, 7, 9}, {3, 12, 9}, "Hello"}}},
        // A long text is joined from its pieces up to the next time line, the last one's too.
        {"03:07\r\nabcdefghijkl\r\nmn\r\n03:10\r\nopqrstuvwxyz\r\n!",
         {{{3, 7, 9}, {3, 10, 0}, "abcdefghijklmn"}, {{3, 10, 9}, {3, 15, 9}, "opqrstuvwxyz!"}}},
        // Lines before the first time line, and after a complete text, are dropped.
        {"Song:Song A\r\n00:01\r\na\n\r\nextra\r\n00:02\r\nb\nmore\r\n",
         {{{0, 1, 9}, {0, 2, 0}, "a"}, {{0, 2, 9}, {0, 7, 9}, "b"}}},
        // The line after a time line is text even in the form of a time; later ones are times.
        {"00:01\r\n00:05\r\n00:02\r\nabcdefghijkl\r\n12:34\r\nxy\n",
         {{{0, 1, 9}, {0, 2, 0}, "00:05"},
          {{0, 2, 9}, {12, 34, 0}, "abcdefghijkl"},
          {{12, 34, 9}, {12, 39, 9}, "xy"}}},
        // Three-digit minutes are no time line.
        {"00:01\r\nabcdefghijkl\r\n100:00\r\nxy", {{{0, 1, 9}, {0, 6, 9}, "abcdefghijkl100:00xy"}}},
        // Empty lines are no time lines and add nothing.
        {"\r\n00:01\r\nabcdefghijkl\r\n\r\nmn\r\n\r\n00:02\r\n\n\r\n",
         {{{0, 1, 9}, {0, 2, 0}, "abcdefghijklmn"}, {{0, 2, 9}, {0, 7, 9}, ""}}},
        // A lone LF stays inside its line: the text ends before it.
        {"00:01\r\nHi\nthere\r\n", {{{0, 1, 9}, {0, 6, 9}, "Hi"}}},
        {"\xEF\xBB\xBF"
         "00:01\r\n\xe4\xbd\xa0\n",
         {{{0, 1, 9}, {0, 6, 9}, "\xe4\xbd\xa0"}}},
    };
    expectReads(&Engine::readQLY, cases);
}

TEST_F(Qly, ReadFailsOnATimeLineWithoutText) {
    expectRejects(&Engine::readQLY, {"00:01\r\na\n\r\n00:02\r\n"}, "Unsupported Source QLY File!");
}

// Pieces count characters: the Chinese text of 14 characters is 42 bytes.
const std::string Chinese14 = "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c"
                              "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c"
                              "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c"
                              "\xe4\xbd\xa0\xe5\xa5\xbd";

TEST_F(Qly, WritesTextsInPiecesOfTwelveCharacters) {
    fill(engine, {{{3, 7, 9}, {}, "Hello"},
                  {{3, 10, 9}, {}, "abcdefghijkl"},
                  {{3, 15, 500}, {}, "abcdefghijklm"},
                  {{4, 0, 9}, {}, "123456789012345678901234567890"},
                  {{5, 1, 9}, {}, Chinese14},
                  {{5, 9, 9}, {}, "line\\nbreak"},
                  {{6, 0, 9}, {}, ""}});
    engine.KeepHeader = true;
    engine.Title = "Song A";
    engine.Artist = "Singer B";
    engine.Editor = "Editor D";
    engine.writeQLY(dir / "out.qly");
    EXPECT_EQ(bytes(dir / "out.qly"), fixture("song.qly"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(Qly, LrcToQlyToLrcKeepsLongMultibyteTexts) {
    const std::string lrc = "[00:01.00]" + Chinese14 + "\r\n[00:05.00]short\r\n[02:03.00]" +
                            Chinese14 + Chinese14 + "\r\n";
    convert(engine, put("in.lrc", lrc), &Engine::readLRC, dir / "mid.qly", &Engine::writeQLY);
    convert(engine, dir / "mid.qly", &Engine::readQLY, dir / "out.lrc", &Engine::writeLRC);
    EXPECT_EQ(bytes(dir / "out.lrc"), lrc);
}

} // namespace
} // namespace sorvanta
