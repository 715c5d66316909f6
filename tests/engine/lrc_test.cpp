#include <algorithm>
#include <random>

#include "engine/numbers.h"
#include "engine_files.h"
#include "support/format_pairs.h"
#include "support/literal_three_passes.h"

namespace sorvanta {
namespace {

class Lrc : public EngineFiles {};

TEST_F(Lrc, ReadsTagsIntoSortedEntries) {
    const std::vector<ReadCase> cases = {
        {"[00:12.34][01:02.50]Hello",
         {{{0, 12, 349}, {1, 2, 500}, "Hello"}, {{1, 2, 509}, {1, 7, 509}, "Hello"}}},
        {"[00:12]x", {{{0, 12, 9}, {0, 17, 9}, "x"}}},
        {"[12]x", {{{0, 12, 9}, {0, 17, 9}, "x"}}},
        {"[1:02:03]x", {{{62, 3, 9}, {62, 8, 9}, "x"}}},
        {"[00:12.5]x", {{{0, 12, 59}, {0, 17, 59}, "x"}}},
        {"[00:12.05]x", {{{0, 12, 59}, {0, 17, 59}, "x"}}},
        {"[00:12.]x", {{{0, 12, 9}, {0, 17, 9}, "x"}}},
        // Three digits count milliseconds, without the bias.
        {"[00:12.500]x", {{{0, 12, 500}, {0, 17, 500}, "x"}}},
        {" [00:01.00]x", {}},
        {"x[00:01.00]", {}},
        {"", {}},
        {"[00:01.00] [00:02.00]x", {{{0, 1, 9}, {0, 6, 9}, " [00:02.00]x"}}},
        {"[00:01.00]", {{{0, 1, 9}, {0, 6, 9}, ""}}},
        {"[00:01.00]a\r\n[00:03.00]b", {{{0, 1, 9}, {0, 3, 0}, "a"}, {{0, 3, 9}, {0, 8, 9}, "b"}}},
        {"[00:03.00]b\r\n[00:01.00]a", {{{0, 1, 9}, {0, 3, 0}, "a"}, {{0, 3, 9}, {0, 8, 9}, "b"}}},
        // An end derived from an exact start borrows instead of going negative.
        {"[00:01.000]a\r\n[00:02.000]b",
         {{{0, 1, 0}, {0, 1, 991}, "a"}, {{0, 2, 0}, {0, 7, 0}, "b"}}},
        {"[01:00.000]a\r\n[00:59.990]b",
         {{{0, 59, 990}, {0, 59, 991}, "b"}, {{1, 0, 0}, {1, 5, 0}, "a"}}},
        {"[32767:00]x", {{{32767, 0, 9}, {32767, 5, 9}, "x"}}},
        {"[546:07:00]x", {{{32767, 0, 9}, {32767, 5, 9}, "x"}}},
        // Equal starts: the passes leave them in the order they give, not the file's.
        {"[00:05.00]a\r\n[00:05.00]b\r\n[00:01.00]c",
         {{{0, 1, 9}, {0, 5, 0}, "c"}, {{0, 5, 9}, {0, 5, 0}, "b"}, {{0, 5, 9}, {0, 10, 9}, "a"}}},
        // Lines end at a lone LF too, and a byte-order mark is no part of the first line.
        {"[00:01.00]a\n[00:02.00]b\n", {{{0, 1, 9}, {0, 2, 0}, "a"}, {{0, 2, 9}, {0, 7, 9}, "b"}}},
        {"\xEF\xBB\xBF[00:01.00]a", {{{0, 1, 9}, {0, 6, 9}, "a"}}},
        {"[00:01.00]\xe4\xb8\xad\xe6\x96\x87",
         {{{0, 1, 9}, {0, 6, 9}, "\xe4\xb8\xad\xe6\x96\x87"}}},
    };
    expectReads(&Engine::readLRC, cases);
}

// ID tags of other tools name the song's data and hold no time: they give no entry, and the tags
// this program reads still fill the header.
TEST_F(Lrc, ReadsTheIdTagsOfOtherTools) {
    struct Case {
        std::string file;
        Header header;
        std::vector<Expected> entries;
    };
    const std::vector<Case> cases = {
        {"[ti:Song]\r\n[ar:Singer]\r\n[al:Disc]\r\n[au:Writer]\r\n[length: 02:05]\r\n"
         "[by:Someone]\r\n[offset:+0]\r\n[re:A lyrics tool]\r\n[ve:1.0]\r\n[#:a note]\r\n"
         "[00:01.00]First\r\n[00:03.50]Second\r\n",
         {"Song", "Singer", "Disc", "Someone", ""},
         {{{0, 1, 9}, {0, 3, 500}, "First"}, {{0, 3, 509}, {0, 8, 509}, "Second"}}},
        {"[length:02:05]\r\n[TI:x]\r\n[ti]\r\n[:5]\r\n[_x]", {}, {}},
        // After time tags, a tag without a time begins the text.
        {"[00:01.00][Chorus]la la\r\n[00:02.00][00:03.00][x]",
         {},
         {{{0, 1, 9}, {0, 2, 0}, "[Chorus]la la"},
          {{0, 2, 9}, {0, 3, 0}, "[x]"},
          {{0, 3, 9}, {0, 8, 9}, "[x]"}}},
        {"[re:x][00:01.00]a", {}, {}},
        // Tags that begin with a blank, a sign or a point are time tags, as before.
        {"[ 00:01]a\r\n[+2]b\r\n[.5]c\r\n[-0:03]d",
         {},
         {{{0, 0, 59}, {0, 1, 0}, "c"},
          {{0, 1, 9}, {0, 2, 0}, "a"},
          {{0, 2, 9}, {0, 3, 0}, "b"},
          {{0, 3, 9}, {0, 8, 9}, "d"}}},
    };
    for (const auto &c : cases) {
        engine.clear();
        engine.readLRC(put("in.lrc", c.file));
        EXPECT_FALSE(engine.ConvertFailed) << c.file;
        EXPECT_EQ(headerOf(engine), c.header) << c.file;
        expectEntries(engine, c.entries, c.file);
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(Lrc, ReadsHeaderLines) {
    struct Case {
        std::string file;
        std::string title, artist, album, editor, duration;
        double offset;
    };
    const std::vector<Case> cases = {
        {"[ti:Song]\r\n[ar:Who]\r\n[al:Disc]\r\n[by:Me]\r\n[tim:03:25]", "Song", "Who", "Disc",
         "Me", "03:25", 0},
        {"[ti:]", "", "", "", "", "", 0},
        {"[ti:a]\r\n[ti:b]", "b", "", "", "", "", 0},
        {"[ti:a)", "a", "", "", "", "", 0},
        {"\xEF\xBB\xBF[ti:First]", "First", "", "", "", "", 0},
        {"[ti:\xe4\xb8\xad\xe6\x96\x87]", "\xe4\xb8\xad\xe6\x96\x87", "", "", "", "", 0},
        {"[offset:+500]", "", "", "", "", "", 500},
        {"[offset: -200]", "", "", "", "", "", -200},
        {"[offset:]", "", "", "", "", "", 0},
        {"[offset:12.5]", "", "", "", "", "", 12.5},
        {"[tim:]", "", "", "", "", "", 0},
    };
    for (const auto &c : cases) {
        engine.clear();
        engine.readLRC(put("in.lrc", c.file));
        EXPECT_FALSE(engine.ConvertFailed) << c.file;
        EXPECT_EQ(engine.Title, c.title) << c.file;
        EXPECT_EQ(engine.Artist, c.artist) << c.file;
        EXPECT_EQ(engine.Album, c.album) << c.file;
        EXPECT_EQ(engine.Editor, c.editor) << c.file;
        EXPECT_EQ(engine.Duration, c.duration) << c.file;
        EXPECT_EQ(engine.Offset, c.offset) << c.file;
        EXPECT_EQ(engine.LineCount, 0) << c.file;
    }
}

TEST_F(Lrc, RejectsBrokenFilesOnceThroughTheSink) {
    const std::vector<std::string> files = {"[1:2:3:4]",
                                            "[00:01",
                                            "[]",
                                            "[",
                                            "[00:01.00][",
                                            "[tim]",
                                            "[offset]",
                                            "[00:12.9999]x",
                                            "[00:12.1000]x",
                                            "[32768:00]x",
                                            "[546:08:00]x",
                                            "[00:70000]x",
                                            "[offset:1e400]",
                                            "[offset:1e20]",
                                            "[00:01.00]ok\r\n[00:01"};
    expectRejects(&Engine::readLRC, files, "Unsupported Source LRC File!");
    // Entries made before the failure stay.
    EXPECT_EQ(engine.Entries[1].Text, "ok");

    engine.clear();
    reported.clear();
    engine.readLRC(dir / "missing.lrc");
    EXPECT_TRUE(engine.ConvertFailed);
    EXPECT_EQ(reported, std::vector<std::string>{"Unsupported Source LRC File!"});
}

// Files with equal starts: their entries end in the order that the three passes leave, which the
// literal passes confirm. A line's own tags share its text and may go in any order.
TEST_F(Lrc, EqualStartsEndInTheOrderOfTheThreePasses) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> texts; // in the order read
    } cases[] = {
        {{"[00:01.00]a", "[00:01.00]b"}, {"a", "b"}},
        {{"[00:05.00]a", "[00:05.00]b", "[00:01.00]c"}, {"c", "b", "a"}},
        {{"[00:05.00]a", "[00:05.00]b", "[00:05.00]c", "[00:01.00]d"}, {"d", "b", "c", "a"}},
        {{"[01:00.00]x", "[00:02.00]a", "[00:02.00]b"}, {"a", "b", "x"}},
        {{"[00:03.00]x", "[00:02.00]a", "[00:02.00]b"}, {"a", "b", "x"}},
        {{"[01:05.00]a", "[00:10.00]b", "[01:05.00]c", "[00:10.00]d"}, {"b", "d", "c", "a"}},
        {{"[00:01.50]a", "[00:01.20]b", "[00:01.20]c", "[00:01.50]d"}, {"b", "c", "a", "d"}},
        {{"[00:05.00][00:05.00]a", "[00:01.00]b"}, {"b", "a", "a"}},
        {{"[00:09.00]a", "[00:08.00]b", "[00:09.00]c", "[00:08.00]d", "[00:07.00]e"},
         {"e", "d", "b", "a", "c"}},
    };
    for (const Case &c : cases) {
        std::string file;
        for (const std::string &line : c.lines)
            file += line + "\r\n";
        engine.clear();
        engine.readLRC(put("in.lrc", file));
        std::vector<std::pair<TimeKey<std::int32_t>, std::string>> read, literal;
        for (int i = 1; i <= engine.LineCount; ++i) {
            const Entry &e = engine.Entries[i];
            read.push_back({{e.StartMin, e.StartSec, e.StartMs}, e.Text});
        }
        // The entries of the file in the order of its tags, as the literal passes take them.
        for (const std::string &line : c.lines) {
            engine.clear();
            engine.readLRC(put("line.lrc", line));
            for (int i = 1; i <= engine.LineCount; ++i) {
                const Entry &e = engine.Entries[i];
                literal.push_back({{e.StartMin, e.StartSec, e.StartMs}, e.Text});
            }
        }
        const auto shown = [](const auto &entries) {
            std::vector<std::string> out;
            for (const auto &[k, text] : entries)
                out.push_back(std::to_string(k.minutes) + ":" + std::to_string(k.seconds) + "." +
                              std::to_string(k.fraction) + " " + text);
            return out;
        };
        std::vector<std::string> texts;
        for (const auto &[start, text] : read)
            texts.push_back(text);
        EXPECT_EQ(texts, c.texts) << file;
        EXPECT_EQ(shown(read), shown(literalThreePasses(literal))) << file;
    }
}

// Random files, with few distinct values (equal minutes, seconds and starts are common) and with
// every start its own, large enough for the order of the lines to matter.
TEST_F(Lrc, RandomFilesEndInTheOrderOfTheLiteralPasses) {
    struct Kind {
        int rounds, largest;
        bool equalStarts;
    } kinds[] = {{200, 40, true}, {20, 2000, false}};
    std::mt19937 random(7);
    for (const Kind &kind : kinds) {
        for (int round = 0; round < kind.rounds; ++round) {
            const int count = 1 + static_cast<int>(random() % kind.largest);
            std::vector<std::pair<TimeKey<std::int32_t>, std::string>> tags;
            for (int i = 0; i < count; ++i) {
                // Distinct hundredths by i × 7919 when every start is its own; the lines are
                // shuffled below.
                const int cs =
                    kind.equalStarts
                        ? static_cast<int>(random() % 3 * 6000 + random() % 3 * 100 + random() % 3)
                        : i * 7919 % 360000;
                tags.push_back(
                    {{cs / 6000, cs / 100 % 60, static_cast<std::int32_t>(cs % 100 * 10 + 9)},
                     "t" + std::to_string(i)});
            }
            std::shuffle(tags.begin(), tags.end(), random);
            std::string file;
            for (const auto &[t, text] : tags)
                file += "[" + padded(t.minutes, 2) + ":" + padded(t.seconds, 2) + "." +
                        padded(t.fraction / 10, 2) + "]" + text + "\r\n";
            engine.clear();
            engine.readLRC(put("in.lrc", file));
            ASSERT_EQ(engine.LineCount, count);
            const auto passes = literalThreePasses(tags);
            for (int i = 1; i <= count; ++i)
                ASSERT_EQ(engine.Entries[i].Text, passes[i - 1].second) << file;
        }
    }
}

TEST_F(Lrc, WritesTagsAndHeader) {
    struct Case {
        Time start;
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{0, 0, 9}, "a", "[00:00.00]a"},         {{0, 0, 459}, "", "[00:00.45]"},
        {{0, 0, 90}, "x", "[00:00.09]x"},        {{125, 0, 0}, "", "[125:00.00]"},
        {{1, 5, 999}, "a\\nb", "[01:05.99]a b"}, {{0, 59, 9}, "\\n\\n", "[00:59.00]  "},
    };
    engine.LineCount = static_cast<std::int16_t>(cases.size());
    std::string want;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Entry &e = engine.Entries[i + 1];
        e.StartMin = cases[i].start.min;
        e.StartSec = cases[i].start.sec;
        e.StartMs = cases[i].start.ms;
        e.Text = cases[i].text;
        want += cases[i].line + "\r\n";
    }
    engine.Title = "T";
    engine.Duration = "3:00";
    engine.Offset = 500;
    engine.KeepOffset = true;
    engine.writeLRC(dir / "out.lrc");
    EXPECT_EQ(bytes(dir / "out.lrc"), want);

    engine.KeepHeader = true;
    engine.writeLRC(dir / "out.lrc");
    EXPECT_EQ(bytes(dir / "out.lrc"), "[ti:T]\r\n[tim:3:00]\r\n" + want);

    engine.LineCount = 0;
    engine.KeepHeader = false;
    engine.writeLRC(dir / "out.lrc");
    EXPECT_EQ(bytes(dir / "out.lrc"), "");
    EXPECT_TRUE(reported.empty());
}

TEST_F(Lrc, ConvertsToEveryTarget) {
    struct Case {
        std::string source;
        bool keepHeader, keepOffset;
        void (Engine::*write)(const std::filesystem::path &);
        std::string want;
    };
    const std::vector<Case> cases = {
        {"song.lrc", false, false, &Engine::writeSRT, "song.srt"},
        {"song-lf.lrc", false, false, &Engine::writeSRT, "song.srt"},
        {"song.lrc", false, true, &Engine::writeSRT, "song-offset.srt"},
        {"song.lrc", false, false, &Engine::writeSRTframe, "song-frames.srt"},
        {"song.lrc", true, false, &Engine::writeTXT, "song.txt"},
        {"song.lrc", true, false, &Engine::writeLRC, "song-header.lrc"},
    };
    for (const auto &c : cases) {
        engine.KeepHeader = c.keepHeader;
        engine.KeepOffset = c.keepOffset;
        const auto target = dir / ("out-" + c.want);
        convert(engine, std::filesystem::path(SORVANTA_TEST_DATA) / c.source, &Engine::readLRC,
                target, c.write);
        EXPECT_EQ(bytes(target), fixture(c.want)) << c.source << " to " << c.want;
    }
    EXPECT_EQ(engine.Offset, 500);
}

// The tags of one line give entries that hold the line's one text, also once the clean-up and the
// writers that change the table have rewritten it, so that a line of thousands of tags never holds
// thousands of copies of a long text; and every writer writes such a line as it writes the same
// tags on lines of their own, whose texts are each their own.
TEST_F(Lrc, TagsOfOneLineShareItsTextAndWriteAsTagsOnLinesOfTheirOwn) {
    // A marker, and the characters that KSC and SMI write in a form of their own.
    const std::string text = "it's a \\nlong line & <b>";
    const std::string oneLine = "[00:03.00][00:01.00][00:05.00]" + text + "\r\n[00:02.00]other\r\n";
    const std::string ownLines = "[00:03.00]" + text + "\r\n[00:01.00]" + text + "\r\n[00:05.00]" +
                                 text + "\r\n[00:02.00]other\r\n";
    std::vector<std::pair<std::string_view, void (*)(Engine &, const std::filesystem::path &)>>
        writers = {{"txt", [](Engine &e, const std::filesystem::path &p) { e.writeTXT(p); }}};
    for (const testing::FormatPair &pair : testing::FormatPairs)
        writers.emplace_back(pair.name, pair.write);
    for (const auto &[name, write] : writers) {
        const std::string target = "out-" + std::string(name);
        convert(engine, put("own-lines.lrc", ownLines), &Engine::readLRC, dir / target, write);
        const std::string asOwnLines = bytes(dir / target);
        convert(engine, put("one-line.lrc", oneLine), &Engine::readLRC, dir / target, write);
        EXPECT_EQ(bytes(dir / target), asOwnLines) << name;
        ASSERT_EQ(engine.LineCount, 4) << name;
        EXPECT_EQ(&engine.Entries[1].Text.str(), &engine.Entries[3].Text.str()) << name;
        EXPECT_EQ(&engine.Entries[1].Text.str(), &engine.Entries[4].Text.str()) << name;
        EXPECT_EQ(engine.Entries[2].Text, "other") << name;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(Lrc, ReadsAndWritesTheLocaleCharset) {
    engine.Charset = Codec("GBK");
    engine.readLRC(put("in.lrc", "[ti:\xd6\xd0]\r\n[00:01.00]\xce\xc4\xff"));
    ASSERT_FALSE(engine.ConvertFailed);
    EXPECT_EQ(engine.Title, "\xe4\xb8\xad");
    EXPECT_EQ(engine.Entries[1].Text, "\xe6\x96\x87\xff");
    engine.KeepHeader = true;
    engine.writeLRC(dir / "out.lrc");
    EXPECT_EQ(bytes(dir / "out.lrc"), "[ti:\xd6\xd0]\r\n[00:01.00]\xce\xc4\xff\r\n");
}

} // namespace
} // namespace sorvanta
