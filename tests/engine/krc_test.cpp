/*
 * Checks the KRC reader and writer through the EngineFiles fixture. Each <line begin="time">text
 * tag gives an entry, header tags fill the title, singer, album, name and duration fields, and bad
 * times fail the read. Ends are never read from the file: each comes from the next start, and the
 * last from its own start plus 5 s. The write test compares the output with the song.krc fixture
 * and reads it back, showing what the format keeps and what it loses.
 */
#include "engine_files.h"

namespace sorvanta {
namespace {

class Krc : public EngineFiles {};

// Two fraction digits are hundredths with a 9 ms bias (.50 gives 509 ms), three digits are exact
// milliseconds, and no fraction gives 0. An hour field adds 60 minutes, so 1:02:03 is minute 62.
TEST_F(Krc, ReadsLineTagsWithEndsFromTheNextStart) {
    const std::vector<ReadCase> cases = {
        {"<line begin=\"00:05.50\">a</line>", {{{0, 5, 509}, {0, 10, 509}, "a"}}},
        {"<line begin=\"00:05.500\">a</line>", {{{0, 5, 500}, {0, 10, 500}, "a"}}},
        {"<line begin=\"1:02:03.45\">a</line>", {{{62, 3, 459}, {62, 8, 459}, "a"}}},
        {"<line begin=\"00:05\">a</line>", {{{0, 5, 0}, {0, 10, 0}, "a"}}},
        // An exact next start: the end borrows from the seconds.
        {"<line begin=\"00:01.000\">a</line>\r\n<line begin=\"00:02.005\">b</line>",
         {{{0, 1, 0}, {0, 1, 996}, "a"}, {{0, 2, 5}, {0, 7, 5}, "b"}}},
        // Several tags on one line; a text stops at the next "<".
        {"<line begin=\"00:01.00\">a>b</line><line begin=\"00:02.00\">c<d</line>",
         {{{0, 1, 9}, {0, 2, 0}, "a>b"}, {{0, 2, 9}, {0, 7, 9}, "c"}}},
        // Whatever characters quote the time.
        {"<line begin=\xe2\x80\x9c"
         "00:01.000\xe2\x80\x9d>a</line>",
         {{{0, 1, 0}, {0, 6, 0}, "a"}}},
        // A text with no "<" after it runs to the end of the line.
        {"<line begin=\"00:01.000\">open end", {{{0, 1, 0}, {0, 6, 0}, "open end"}}},
        {"<line begin=\"00:01.000\">\xe4\xbd\xa0</line>\n<line begin=\"00:02.000\">b</line>\n",
         {{{0, 1, 0}, {0, 1, 991}, "\xe4\xbd\xa0"}, {{0, 2, 0}, {0, 7, 0}, "b"}}},
        {"\xEF\xBB\xBF<line begin=\"00:01.000\">a</line>", {{{0, 1, 0}, {0, 6, 0}, "a"}}},
        {"<Lyric>\r\n</Lyric>", {}},
    };
    expectReads(&Engine::readKRC, cases);
}

// Header tags count only where a line begins with them, and only in lower case: a title after
// <song> and a <Title> tag are not read. A tag with no closing part takes the rest of the line,
// and <editor> fills no field.
TEST_F(Krc, ReadsHeaderTags) {
    struct Case {
        std::string file;
        Header header;
    };
    const std::vector<Case> cases = {
        {"<title>T</title>\r\n<singer>S</singer>\r\n<album>A</album>\r\n<name>N</name>\r\n"
         "<duration>03:25</duration>\r\n<editor>E</editor>",
         {"T", "S", "A", "N", "03:25"}},
        {"<song><title>Not read</title>", {}},
        {"<title>Rest of the line", {"Rest of the line", "", "", "", ""}},
        {"<Title>case</Title><abc>x", {}},
    };
    for (const auto &c : cases) {
        // clear between files, so that no header field from an earlier case carries over.
        engine.clear();
        engine.readKRC(put("in.krc", c.file));
        EXPECT_FALSE(engine.ConvertFailed) << c.file;
        EXPECT_EQ(headerOf(engine), c.header) << c.file;
    }
}

// Each time here fails the read: one fraction digit, four time parts, seconds alone, 40000 minutes
// and an empty value.
TEST_F(Krc, ReadFailsOnBadTimes) {
    std::vector<std::string> files = {
        "<line begin=\"00:05.5\">a</line>",
        "<line begin=\"1:2:3:4.00\">a</line>",
        "<line begin=\"5.00\">a</line>",
        "<line begin=\"40000:00.00\">a</line>",
        "<line begin=>a</line>",
    };
    for (auto &file : files)
        file = "<title>kept</title>\r\n" + file;
    expectRejects(&Engine::readKRC, files, "Unsupported Source KRC File!");
    EXPECT_EQ(engine.Title, "kept"); // header fields taken before the failure stay
}

TEST_F(Krc, WritesSongAndLyricBlocks) {
    fill(engine, {{{0, 0, 9}, {0, 5, 0}, "Hello\\nworld"},
                  {{5, 1, 9}, {5, 2, 0}, "\xe4\xb8\xad\xe6\x96\x87 text"},
                  {{125, 0, 500}, {125, 5, 0}, ""}});
    engine.KeepHeader = true;
    engine.Title = "Song A";
    engine.Artist = "Singer B";
    engine.Editor = "Editor D";
    engine.Duration = "03:25";
    engine.writeKRC(dir / "out.krc");
    EXPECT_EQ(bytes(dir / "out.krc"), fixture("song.krc"));
    EXPECT_TRUE(reported.empty());

    engine.clear();
    engine.readKRC(dir / "out.krc");
    // Read back, the written ends are lost: 5:01.009 makes the first end 9 ms before it, and
    // 125:00.500 plus 5 s ends the last. The backslash-n in the first text comes back as a space.
    expectEntries(engine,
                  {{{0, 0, 9}, {5, 1, 0}, "Hello world"},
                   {{5, 1, 9}, {125, 0, 491}, "\xe4\xb8\xad\xe6\x96\x87 text"},
                   {{125, 0, 500}, {125, 5, 500}, ""}},
                  "song.krc");
    // Duration, set before writing, does not come back from the file; Album was never set.
    EXPECT_EQ(headerOf(engine), (Header{"Song A", "Singer B", "", "Editor D", ""}));
}

} // namespace
} // namespace sorvanta
