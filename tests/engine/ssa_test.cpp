/*
 * Tests the engine's SSA reading and writing through the EngineFiles fixture. Read cases pair the
 * text of a file with the start, end and text expected for each subtitle, and every rejected file
 * must give the same message. Written files are compared byte for byte with stored fixtures. Round
 * trips read such a fixture back and carry an SRT file through SSA and back to SRT.
 */
#include "engine_files.h"

namespace sorvanta {
namespace {

class Ssa : public EngineFiles {};

// Text is the last of the ten columns, so commas inside a dialogue's text stay part of the text.
const std::string Events = "[Events]\r\nFormat: Layer, Start, End, Style, Actor, MarginL, MarginR, "
                           "MarginV, Effect, Text\r\n";
const std::string Styles = "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour\r\n"
                           "Style: Default,Arial,20,&H00FFFFFF\r\n\r\n";

// The times are hundredths: 0:00:01.50 is read as Time{0, 1, 500} milliseconds and 0:00:04.00 as
// Time{0, 4, 0}.
std::string dialogue(const std::string &text) {
    return "Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0000,0000,0000,," + text + "\r\n";
}

TEST_F(Ssa, ReadsDialogueLines) {
    const Time a{0, 1, 500}, b{0, 4, 0};
    const std::vector<ReadCase> cases = {
        {Styles + Events + dialogue("Hello\\NWorld"), {{a, b, "Hello\\nWorld"}}},
        {Events + dialogue("a\\nb\\N"), {{a, b, "a\\nb\\n"}}},
        // The text column is the last one: commas are part of the text.
        {Events + dialogue("Hello, world, again"), {{a, b, "Hello, world, again"}}},
        {Events + dialogue(" spaced "), {{a, b, " spaced "}}},
        // Elsewhere a comma ends the text.
        {"Format: Start, End, Text, Effect\r\nDialogue: 0:00:01.50,0:00:04.00,Hello, world,x",
         {{a, b, "Hello"}}},
        // Columns named in any case and spacing, in any order.
        {"Format: TEXT , E n d,START\r\nDialogue:Hi,0:00:04.00,0:00:01.50", {{a, b, "Hi"}}},
        {Events + dialogue("{\\i1}Hi{\\i0}"), {{a, b, "Hi"}}},
        {Events + dialogue("a}b{c"), {{a, b, "a}b"}}},
        {Events + dialogue("{a{b}c"), {{a, b, "c"}}},
        // The events Format line replaces that of the styles.
        {"Format: Start, End, Text\r\n" + Events + dialogue("x"), {{a, b, "x"}}},
        {"Dialogue: Marked=0,0:00:01.50,0:00:04.00,Default,NTP,0000,0000,0000,!Effect,Hello",
         {{a, b, "Hello"}}},
        {"Dialogue: Marked=0,0:00:01.50,0:00:04.00,Default,NTP,0000,0000,0000,,Hello",
         {{a, b, ""}}},
        // Lines end at a lone LF; a byte-order mark is no part of the Format line.
        {"\xEF\xBB\xBF"
         "Format: Start, End, Text\nDialogue: 0:00:01.50,0:00:04.00,x\nDialogue: "
         "0:00:01.50,0:00:04.00,y\n",
         {{a, b, "x"}, {a, b, "y"}}},
    };
    expectReads(&Engine::readSSA, cases);
}

// Files of subtitle editors: notes and disabled lines as Comment lines, other kinds of events, and
// sections after the events.
TEST_F(Ssa, ReadsOnlyTheDialogueLinesOfOtherTools) {
    const std::string info = "[Script Info]\r\n; written by a subtitle editor\r\nTitle: x\r\n"
                             "ScriptType: v4.00+\r\n\r\n";
    const std::string events = "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
                               "MarginR, MarginV, Effect, Text\r\n";
    // Each line has ten fields, Text last, so a kind other than Dialogue can be checked with the
    // same columns.
    const auto line = [](const std::string &kind, const std::string &times,
                         const std::string &text) {
        return kind + ": 0," + times + ",Default,,0,0,0,," + text + "\r\n";
    };
    const std::string t1 = "0:00:01.00,0:00:02.00", t2 = "0:00:03.00,0:00:04.00";
    // one and two match the Dialogue lines at t1 and t2; the Comment lines share those times and
    // must not appear.
    const Expected one{{0, 1, 0}, {0, 2, 0}, "One"}, two{{0, 3, 0}, {0, 4, 0}, "Two"};
    const std::vector<ReadCase> cases = {
        {info + Styles + events + line("Comment", "0:00:00.00,0:00:09.00", "A note") +
             line("Dialogue", t1, "One") + line("Comment", t1, "Disabled line") + "\r\n" +
             line("Dialogue", t2, "Two") + line("Comment", t2, "Last note") +
             "\r\n[Fonts]\r\nfontname: a.ttf\r\nM1!\r\n\r\n[Graphics]\r\nfilename: b.png\r\n" +
             line("Dialogue", t2, "not an event"),
         {one, two}},
        {events + line("Dialogue", t1, "One") + line("Picture", t1, "a.bmp") +
             line("Sound", t1, "a.wav") + line("Command", t1, "x") + line("Dialogue", t2, "Two"),
         {one, two}},
        {"Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,One\r\n"
         "Comment: Marked=0,0:00:02.00,0:00:03.00,Default,NTP,0000,0000,0000,!Effect,note\r\n"
         "Dialogue: Marked=0,0:00:03.00,0:00:04.00,Default,NTP,0000,0000,0000,!Effect,Two",
         {one, two}},
    };
    expectReads(&Engine::readSSA, cases);
}

TEST_F(Ssa, ReadFailsOnShortTimesAndEmptyFiles) {
    // Each file fails in its own way: empty or only a byte-order mark, no Start column, a line cut
    // before End, only Comment lines, no lines at all, a line without commas, or milliseconds too
    // large.
    const std::vector<std::string> files = {
        "", "\xEF\xBB\xBF", "Format: Layer, End, Text\r\nDialogue: 0,0:00:04.00,x",
        Events + "Dialogue: 0,0:00:01.50",
        // Without a dialogue line the file holds no subtitle.
        "Format: Start, End, Text\r\nComment: 0:00:01.50,0:00:04.00,x", Styles + Events,
        "Dialogue: no marks here",
        Events + "Dialogue: 0,0:00:01.50,0:00:04.9e9,Default,,0,0,0,,x", // ms beyond 16 bits
    };
    expectRejects(&Engine::readSSA, files, "Unsupported Source SSA File!");
}

// The milliseconds 9, 95 and 999 are not whole hundredths; the written file keeps only the
// hundredths, so they are read back as 0, 90 and 990.
const std::vector<Expected> Subtitle = {
    {{0, 1, 9}, {0, 3, 0}, "Hello\\nWorld, again"},
    {{62, 5, 95}, {62, 7, 500}, "\xe4\xb8\xad\xe6\x96\x87 text"},
    {{0, 8, 0}, {0, 9, 999}, ""},
};

TEST_F(Ssa, WritesFixedLinesAndDialogues) {
    fill(engine, Subtitle);
    engine.writeSSA(dir / "out.ssa");
    EXPECT_EQ(bytes(dir / "out.ssa"), fixture("subtitle.ssa"));

    // An engine with no subtitles still writes the fixed lines that empty.ssa holds.
    engine.clear();
    engine.writeSSA(dir / "out.ssa");
    EXPECT_EQ(bytes(dir / "out.ssa"), fixture("empty.ssa"));
    // Neither write may have reported anything.
    EXPECT_TRUE(reported.empty());
}

TEST_F(Ssa, ReadsItsOwnFilesBackToTheHundredth) {
    engine.readSSA(std::filesystem::path(SORVANTA_TEST_DATA) / "subtitle.ssa");
    // Each time is cut down to whole hundredths, never rounded up: 95 ms becomes 90 and 999 ms
    // becomes 990.
    expectEntries(engine,
                  {{{0, 1, 0}, {0, 3, 0}, "Hello\\nWorld, again"},
                   {{62, 5, 90}, {62, 7, 500}, "\xe4\xb8\xad\xe6\x96\x87 text"},
                   {{0, 8, 0}, {0, 9, 990}, ""}},
                  "subtitle.ssa");
}

TEST_F(Ssa, SrtToSsaToSrtKeepsTheFile) {
    // Every time here is a whole hundredth, for example 3.040 and 5.990, so the SSA file loses
    // nothing. The two-line text must also come back as two lines.
    const std::string srt =
        "1\r\n00:00:01,500 --> 00:00:04,000\r\nHello, world\r\nSecond line\r\n\r\n"
        "2\r\n01:02:03,040 --> 01:02:05,990\r\nLast\r\n\r\n";
    convert(engine, put("in.srt", srt), &Engine::readSRT, dir / "mid.ssa", &Engine::writeSSA);
    // The SSA written by the first step is read back and written as SRT, which must equal the
    // original bytes.
    convert(engine, dir / "mid.ssa", &Engine::readSSA, dir / "out.srt", &Engine::writeSRT);
    EXPECT_EQ(bytes(dir / "out.srt"), srt);
}

} // namespace
} // namespace sorvanta
