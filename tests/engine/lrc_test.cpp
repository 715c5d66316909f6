#include <random>

#include "engine/numbers.h"
#include "engine_files.h"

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

// The three exchange passes exactly as they run, over every pair.
std::vector<std::string> literalSort(std::vector<std::pair<Time, std::string>> e) {
    const auto pass = [&](auto greater) {
        for (std::size_t j = 0; j + 1 < e.size(); ++j)
            for (std::size_t l = j + 1; l < e.size(); ++l)
                if (greater(e[j].first, e[l].first))
                    std::swap(e[j], e[l]);
    };
    pass([](const Time &a, const Time &b) { return a.min > b.min; });
    pass([](const Time &a, const Time &b) { return a.min == b.min && a.sec > b.sec; });
    pass([](const Time &a, const Time &b) {
        return a.min == b.min && a.sec == b.sec && a.ms > b.ms;
    });
    std::vector<std::string> texts;
    for (const auto &[time, text] : e)
        texts.push_back(text);
    return texts;
}

TEST_F(Lrc, SortKeepsTheOrderOfTheThreePasses) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Few distinct values, so that equal minutes, seconds and starts are common.
        const int count = 1 + static_cast<int>(random() % 40);
        std::string file;
        std::vector<std::pair<Time, std::string>> tags;
        for (int i = 0; i < count; ++i) {
            const Time t{static_cast<std::int32_t>(random() % 3),
                         static_cast<std::int32_t>(random() % 3),
                         static_cast<std::int16_t>(random() % 3 * 10 + 9)};
            const std::string text = "t" + std::to_string(i);
            tags.push_back({t, text});
            file += "[" + padded(t.min, 2) + ":" + padded(t.sec, 2) + "." + padded(t.ms / 10, 2) +
                    "]" + text + "\r\n";
        }
        engine.clear();
        engine.readLRC(put("in.lrc", file));
        ASSERT_EQ(engine.LineCount, count);
        std::vector<std::string> got;
        for (int i = 1; i <= count; ++i)
            got.push_back(engine.Entries[i].Text);
        ASSERT_EQ(got, literalSort(tags)) << file;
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
