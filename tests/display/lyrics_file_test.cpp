/*
 * Checks the lyrics reader and the display rules through their results. readLyricsFile is driven
 * through a file written into the headless app's folder. Each case then checks the returned lines,
 * their split time fields and whether the work file lrccon.tmp remains. The remaining suites call
 * the rule functions directly with tables of inputs and expected outputs.
 */
#include "common/tag_expansion.h"
#include "display/display_rules.h"
#include "display/lyrics_file.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::HeadlessTest;
using testing::writeBytes;
namespace fs = std::filesystem;

// One expected lyric line: its text, its time split into minutes, seconds and hundredths, and the
// same time in seconds.
struct Expected {
    const char *text;
    double minutes, seconds, hundredths, time;
};

class LyricsFileTest : public HeadlessTest {
protected:
    // Every call overwrites the same song.lrc, so only the latest content is read.
    std::optional<std::vector<LyricLine>> read(const std::string &content) {
        const std::string path = app.path("song.lrc");
        writeBytes(path, content);
        return readLyricsFile(app, path);
    }
    bool workFileLeft() const { return fs::exists(app.path("lrccon.tmp")); }
};

TEST_F(LyricsFileTest, SortsAndMovesEveryLineByTheOffsetHeader) {
    struct Case {
        const char *name;
        const char *file;
        std::vector<Expected> lines;
    };
    // Offsets are in milliseconds and cut to hundredths. For example, 1500 on 00:59.80 gives 61.30
    // s, shown as 1 minute, 1 second and 30 hundredths. An offset of -1500 on 00:01.00 stops at
    // zero instead of going below it.
    const Case cases[] = {
        {"later", "[offset:500]\r\n[00:01.00]a\r\n", {{"a", 0, 1, 50, 1.5}}},
        {"earlier, none before the start",
         "[offset:-1500]\r\n[00:01.00]a\r\n[00:02.00]b\r\n",
         {{"a", 0, 0, 0, 0}, {"b", 0, 0, 50, 0.5}}},
        {"cut to hundredths", "[offset:999]\r\n[00:01.00]a\r\n", {{"a", 0, 1, 99, 1.99}}},
        {"less than a hundredth", "[offset:5]\r\n[00:01.00]a\r\n", {{"a", 0, 1, 0, 1}}},
        {"other case", "[Offset:500]\r\n[00:01.00]a\r\n", {{"a", 0, 1, 0, 1}}},
        {"no value", "[offset:]\r\n[00:01.00]a\r\n", {{"a", 0, 1, 0, 1}}},
        {"the last one wins",
         "[offset:100]\r\n[00:01.00]a\r\n[offset:300]\r\n",
         {{"a", 0, 1, 30, 1.3}}},
        {"carries into seconds and minutes",
         "[offset:1500]\r\n[00:59.80]x\r\n[02:00.20]y\r\n",
         {{"x", 1, 1, 30, 61.3}, {"y", 2, 1, 70, 121.7}}},
        {"borrows from seconds and minutes",
         "[offset:-700]\r\n[01:00.20]y\r\n",
         {{"y", 0, 59, 50, 59.5}}},
        {"minutes of their own", "[offset:-61000]\r\n[03:00.00]z\r\n", {{"z", 1, 59, 0, 119}}},
        {"sorted by time",
         "[ti:Song]\r\n[00:03.00]c\r\n[00:01.00]a\r\n[00:02.00]b\r\n",
         {{"a", 0, 1, 0, 1}, {"b", 0, 2, 0, 2}, {"c", 0, 3, 0, 3}}},
        {"a tag without text", "[00:04.50]\r\n", {{" ", 0, 4, 50, 4.5}}},
        {"no lyric lines", "[ar:Someone]\r\nplain text\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::vector<LyricLine>> lines = read(c.file);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const Expected &e = c.lines[i];
            const LyricLine &line = (*lines)[i];
            EXPECT_EQ(line.text, e.text);
            EXPECT_EQ(line.minutes, e.minutes);
            EXPECT_EQ(line.seconds, e.seconds);
            EXPECT_EQ(line.hundredths, e.hundredths);
            EXPECT_NEAR(line.time, e.time, 1e-9);
        }
        // A successful read, even one that finds no lyric lines, leaves no work file behind.
        EXPECT_FALSE(workFileLeft());
    }
}

TEST_F(LyricsFileTest, FailsAndLeavesTheWorkFileOnABrokenFile) {
    std::string full;
    for (int i = 0; i < MaxLyricLines; ++i)
        full += "[00:01.00]x\r\n";
    // Exactly MaxLyricLines tags still read, so the first broken case is one tag past the limit.
    ASSERT_TRUE(read(full));
    EXPECT_EQ(read(full)->size(), std::size_t(MaxLyricLines));

    // The work file stays behind once it was written.
    const struct {
        const char *name;
        std::string file;
        bool workFileWritten;
    } broken[] = {
        {"one tag too many", full + "[00:02.00]y\r\n", false},
        {"an offset header without its value", "[offset:\r\n[00:01.00]a\r\n", true},
        {"a bracket alone", "[00:01.00]a\r\n[\r\n", false},
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.file));
        EXPECT_EQ(workFileLeft(), c.workFileWritten);
        // Removed so the next case starts without a work file and its check sees only what it
        // wrote itself.
        fs::remove(app.path("lrccon.tmp"));
    }
    // A file that does not exist reads as a failure, not as an empty list.
    EXPECT_FALSE(readLyricsFile(app, app.path("missing.lrc")));
}

// The final character is dropped before the number is read, so "[offset:12" yields 1 and
// "[offset:x" yields 0. The key is case-sensitive, and a line that ends right after the colon is
// Unreadable.
TEST(OffsetHeader, ReadsTheValueBeforeTheLastCharacter) {
    const struct {
        const char *line;
        OffsetHeader::Kind kind;
        double milliseconds;
    } cases[] = {
        {"[offset:500] ", OffsetHeader::Offset, 500},
        {"[offset:-200] ", OffsetHeader::Offset, -200},
        {"[offset:+20]x", OffsetHeader::Offset, 20},
        {"[offset:12", OffsetHeader::Offset, 1},
        {"[offset:x", OffsetHeader::Offset, 0},
        {"[offset:] ", OffsetHeader::None, 0},
        {"[Offset:500] ", OffsetHeader::None, 0},
        {"[ti:offset] ", OffsetHeader::None, 0},
        {"[offset:", OffsetHeader::Unreadable, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const OffsetHeader header = offsetHeader(c.line);
        EXPECT_EQ(header.kind, c.kind);
        EXPECT_EQ(header.milliseconds, c.milliseconds);
    }
}

// Fields are cut, not rounded, so 61.237 s is 01:01.23. Negative seconds show zero, and minutes
// widen past two digits. The limit 2^53 = 9007199254740992 s is 150119987579016 minutes and 32
// seconds.
TEST(DisplayRules, ClockTextCutsEachField) {
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {61.237, "01:01.23"},
        {-1, "00:00.00"},
        {0, "00:00.00"},
        {0.05, "00:00.05"},
        {3599.999, "59:59.99"},
        {6000.5, "100:00.50"},
        {-0.5, "00:00.00"},
        // Past the latest clock time (2^53 s) the clock stands at it.
        {1e38, "150119987579016:32.00"},
        {std::numeric_limits<double>::infinity(), "150119987579016:32.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(positionClockText(c.seconds), c.text) << c.seconds;
}

// Only the extension of the last path component is replaced. A name with no dot, or one that is
// nothing but an extension, gets no partners.
TEST(DisplayRules, PartnersReplaceTheNamesOwnExtension) {
    const std::vector<std::string_view> audio{"mp3", "wma", "wav"};
    const struct {
        const char *path;
        std::vector<std::string> partners;
    } cases[] = {
        {"/songs/song.lrc", {"/songs/song.mp3", "/songs/song.wma", "/songs/song.wav"}},
        {"/songs/live.2024.lrc",
         {"/songs/live.2024.mp3", "/songs/live.2024.wma", "/songs/live.2024.wav"}},
        {"/songs/song.", {"/songs/song.mp3", "/songs/song.wma", "/songs/song.wav"}},
        // Not the folder's dot: "/music.d/song" has no partner, never "/music.mp3".
        {"/music.d/song", {}},
        {"/songs/.lrc", {}},
        {"song", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(partnerFiles(c.path, audio), c.partners) << c.path;
}

// Each size is proportional to the height and truncated: 450 gives 2, 0 and 1, and doubling 5055
// to 10110 doubles all three.
TEST(DisplayRules, FontSizesFollowThePicturesHeight) {
    const struct {
        int height;
        DisplayFontSizes sizes;
    } cases[] = {
        {5055, {25, 10, 12}}, {10110, {50, 20, 25}}, {2527, {12, 5, 6}},
        {450, {2, 0, 1}},     {0, {0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayFontSizes(c.height), c.sizes) << c.height;
}

// The whole seconds left are counted with one extra. For example, 3.0 s left (10 after 7.0) shows
// 4 and 2.9 s shows 3, while once the delay has passed the count is 0.
TEST(DisplayRules, CountdownShowsTheWholeSecondsLeft) {
    const struct {
        double delay, elapsed, left;
    } cases[] = {
        {10, 0.1, 10},  {10, 6.1, 4}, {10, 7.0, 4},  {10, 7.1, 3},  {10, 9.95, 1},
        {10, 10.05, 0}, {2, 0.1, 2},  {2.5, 0.1, 3}, {2.5, 2.6, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countdownSeconds(c.delay, c.elapsed), c.left) << c.delay << " " << c.elapsed;
    EXPECT_EQ(countdownText(4), "Lyrics will show after 4 sec(s)");
}

} // namespace
} // namespace sorvanta
