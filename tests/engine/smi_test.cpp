/*
 * Tests the engine's SAMI reader and writer against byte-exact fixtures and built sources. Tests
 * fill or read the engine's entry table (entries 1 to LineCount). They then compare the written
 * bytes, the rebuilt entries, the failure flags, Message and the messages gathered in reported.
 * Starts carry a 9 ms bias in the table: the writer drops it and the reader adds it back, so SYNC
 * 1000 reads as {0, 1, 9}. Texts are HTML-escaped on the way out, and a failed write leaves the
 * old target file as it was.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine_files.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

// The lines of a file, each ended by `eol`.
std::string lines(std::initializer_list<std::string_view> ls, std::string_view eol = "\r\n") {
    std::string s;
    for (std::string_view l : ls) {
        s += l;
        s += eol;
    }
    return s;
}

// Style source that returns the same style on every call and counts the calls in asked, so a test
// can check how often the writer asks for a style.
class FixedStyle : public SmiStyleSource {
public:
    explicit FixedStyle(SmiStyle s) : style(std::move(s)) {}
    SmiStyle smiStyle() override {
        ++asked;
        return style;
    }
    SmiStyle style;
    int asked = 0;
};

// A SYNC line of the dual-line layout as this program writes it.
std::string dualLine(const std::string &sync, const std::string &current, const std::string &next) {
    return "<sync start=" + sync + "><p class=MOLV><font color=#FFFFFF>" + current +
           "</font><br><font color=#6888E0>" + next + "</font>";
}

// Style handed to the writer for the *_style fixtures; the values follow SmiStyle's field order.
const SmiStyle Changed{"DejaVu Sans", "10.5", true, true, "#FFFF00", "#00A0FF", "#202020"};

class Smi : public EngineFiles {
protected:
    // Tests check for the reader's smicon.tmp work file in dir, and ReadFailures points the
    // program folder at a missing folder to make a read fail. UTF-8 matches the byte-exact
    // fixtures.
    void SetUp() override {
        EngineFiles::SetUp();
        engine.ProgramFolder = dir;
        engine.Charset = Codec("UTF-8");
    }

    // The table that the byte-exact fixtures were written from.
    void fillSample() {
        // Each start carries the 9 ms bias, and the first text holds the two-character break
        // marker (backslash and n), which the writer turns into a blank.
        engine.clear();
        fill(engine, {{{0, 0, 9}, {}, "Hello\\nworld"},
                      {{0, 2, 509}, {}, "Second line"},
                      {{1, 5, 129}, {}, "Caf\xc3\xa9"},
                      {{61, 0, 9}, {}, "Last"}});
    }
    // Reads the source from a file of the given bytes.
    void readSource(const std::string &source) {
        // The table is cleared first, so no entry from an earlier case can survive into this read.
        engine.clear();
        engine.readSMI(put("in.smi", source));
    }
    // Each call overwrites the out.smi of the previous case and returns its raw bytes.
    std::string written(SmiLayout layout) {
        engine.writeSMI(dir / "out.smi", layout);
        return bytes(dir / "out.smi");
    }
};

TEST_F(Smi, WritesBothLayoutsInTheStyleAsked) {
    struct Case {
        bool changedStyle;
        SmiLayout layout;
        const char *fixture;
    };
    // Both layouts with and without a style source; the styled cases also set four header fields,
    // so their fixtures show the style and the header block together.
    const std::vector<Case> cases = {
        {false, SmiLayout::SingleLine, "smi_single_default.smi"},
        {false, SmiLayout::DualLine, "smi_dual_default.smi"},
        {true, SmiLayout::SingleLine, "smi_single_style.smi"},
        {true, SmiLayout::DualLine, "smi_dual_style.smi"},
    };
    for (const auto &c : cases) {
        fillSample();
        FixedStyle style(Changed);
        // A null source means the writer must not ask for a style, which the asked count of 0
        // checks.
        engine.SmiStyles = c.changedStyle ? &style : nullptr;
        // With the header kept, the default fixtures show that four empty fields write no block.
        engine.KeepHeader = true;
        if (c.changedStyle) {
            engine.Title = "Song";
            engine.Artist = "Singer";
            engine.Editor = "Me";
            engine.Duration = "03:00";
        }
        EXPECT_EQ(written(c.layout), fixture(c.fixture)) << c.fixture;
        EXPECT_EQ(style.asked, c.changedStyle ? 1 : 0);
        // The table keeps the writer's changes: blanks for breaks, starts without the bias.
        EXPECT_EQ(engine.Entries[1].Text, "Hello world");
        EXPECT_EQ(startOf(engine.Entries[1]), (Time{0, 0, 0}));
        EXPECT_EQ(startOf(engine.Entries[3]), (Time{1, 5, 120}));
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// The SAMIParam block must appear only when KeepHeader is set and a header field is non-empty;
// Album alone is enough, and the block sits right before the style section.
TEST_F(Smi, WritesTheHeaderBlockOnlyWhenKeptAndNotEmpty) {
    struct Case {
        bool keep;
        const char *album;
        bool block;
    };
    for (const auto &c :
         {Case{true, "Album", true}, Case{false, "Album", false}, Case{true, "", false}}) {
        engine.clear();
        engine.KeepHeader = c.keep;
        engine.Album = c.album;
        const std::string out = written(SmiLayout::SingleLine);
        EXPECT_EQ(out.find("<SAMIParam>\r\n   Album     {Album}\r\n</SAMIParam>\r\n<style") !=
                      out.npos,
                  c.block)
            << c.keep << " " << c.album;
        // Checks that no SAMIParam tag appears anywhere when no block is expected, and not only
        // that the full block is missing.
        EXPECT_EQ(out.find("<SAMIParam>") != out.npos, c.block);
    }
}

TEST_F(Smi, WritesStartsWithoutTheBiasAndNeverBeforeZero) {
    struct Case {
        Time start;
        const char *sync, *closing;
    };
    // Written SYNC = start minus 9 ms, clamped at 0: {0,0,10} gives 1, {0,0,5} would give -4 and
    // writes 0, and {1,5,129} gives 65129 - 9 = 65120. Only the dual layout adds a closing EGCC
    // SYNC 5000 ms after the last start.
    const std::vector<Case> cases = {
        {{0, 0, 9}, "0", "5000"},        {{0, 0, 0}, "0", "5000"},
        {{0, 0, 5}, "0", "5000"},        {{0, 0, 10}, "1", "5001"},
        {{1, 5, 129}, "65120", "70120"}, {{90, 0, 9}, "5400000", "5405000"},
        {{0, 75, 9}, "75000", "80000"}, // stored beyond 59 seconds as a reader gave it
    };
    for (const auto &c : cases) {
        for (SmiLayout layout : {SmiLayout::SingleLine, SmiLayout::DualLine}) {
            engine.clear();
            fill(engine, {{c.start, {}, "x"}});
            const std::string out = written(layout);
            EXPECT_NE(out.find("<sync start=" + std::string(c.sync) + "><p class=MOLV>"), out.npos)
                << c.start << " layout " << static_cast<int>(layout);
            EXPECT_EQ(out.find("<sync start=" + std::string(c.closing) + "><p class=EGCC>") !=
                          out.npos,
                      layout == SmiLayout::DualLine)
                << c.start << " layout " << static_cast<int>(layout);
        }
    }
}

// A lone dual-line entry has no next text, so its second font is empty; the closing SYNC at 3000 +
// 5000 holds only the ideographic space.
TEST_F(Smi, WritesOneDualLineEntryWithAnEmptyNextLine) {
    engine.clear();
    fill(engine, {{{0, 3, 9}, {}, "Only"}});
    const std::string out = written(SmiLayout::DualLine);
    EXPECT_NE(out.find("<body>\r\n"
                       "<sync start=3000><p class=MOLV><font color=#FFFFFF>Only</font><br>"
                       "<font color=#6888E0></font>\r\n"
                       "<sync start=8000><p class=EGCC>\xe3\x80\x80\r\n"
                       "</body>\r\n</SAMI>\r\n"),
              out.npos);
}

// With no entries, the single layout writes the fixture's frame up to its first <sync and then
// closes body and SAMI; the dual layout needs at least one entry and fails.
TEST_F(Smi, EmptyTableWritesTheFrameSingleButFailsDual) {
    engine.clear();
    const std::string full = fixture("smi_single_default.smi");
    EXPECT_EQ(written(SmiLayout::SingleLine),
              full.substr(0, full.find("<sync")) + "</body>\r\n</SAMI>\r\n");
    EXPECT_FALSE(engine.WriteFailed);

    // The target is seeded so the test can show that a failed write keeps the old contents.
    put("out.smi", "good");
    engine.writeSMI(dir / "out.smi", SmiLayout::DualLine);
    EXPECT_TRUE(engine.WriteFailed);
    EXPECT_EQ(engine.Message, "Error writing SMI File!");
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(bytes(dir / "out.smi"), "good");
    // Exactly one entry in dir, out.smi itself, so the failed write leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

// Dual closing line: the last start {61,0,9} is written as 3660000, and the closing SYNC is
// 3660000 + 5000 = 3665000; GBK writes the ideographic space as the two bytes shown.
TEST_F(Smi, WritesTheIdeographicSpaceInTheFilesCharacterSet) {
    fillSample();
    engine.Entries[3].Text = "Cafe";
    engine.Charset = Codec("GBK");
    const std::string out = written(SmiLayout::DualLine);
    EXPECT_NE(out.find("<sync start=3665000><p class=EGCC>\xa1\xa1\r\n"), out.npos);
    EXPECT_TRUE(reported.empty()) << reported.front();

    // A character set without it fails the write and leaves the old file.
    fillSample();
    engine.Entries[3].Text = "Cafe";
    // ISO-8859-1 has no ideographic space, so the dual write fails and out.smi still holds the
    // earlier GBK bytes.
    engine.Charset = Codec("ISO-8859-1");
    engine.writeSMI(dir / "out.smi", SmiLayout::DualLine);
    EXPECT_TRUE(engine.WriteFailed);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(bytes(dir / "out.smi"), out);
    // The single-line layout has no such character.
    engine.WriteFailed = false;
    fillSample();
    engine.Charset = Codec("ISO-8859-1");
    engine.writeSMI(dir / "out.smi", SmiLayout::SingleLine);
    EXPECT_FALSE(engine.WriteFailed);
    // é is written as its single ISO-8859-1 byte, so this character set works for the single
    // layout.
    EXPECT_NE(bytes(dir / "out.smi").find("Caf\xe9\r\n"), std::string::npos);
}

// A missing parent folder must count as a write failure, not a conversion failure, and be reported
// once.
TEST_F(Smi, WriteFailsForAnUnwritableTarget) {
    fillSample();
    engine.writeSMI(dir / "missing" / "out.smi", SmiLayout::SingleLine);
    EXPECT_TRUE(engine.WriteFailed);
    EXPECT_FALSE(engine.ConvertFailed);
    EXPECT_EQ(engine.Message, "Error writing SMI File!");
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(Smi, ReadsBackBothWrittenLayouts) {
    // An entry ends at the next SYNC without the bias: the second SYNC is written as 2500, so the
    // first entry ends at {0,2,500}. A single-line read adds a trailing blank to each text and
    // leaves the last SYNC out of LineCount.
    const std::vector<Expected> single = {
        {{0, 0, 9}, {0, 2, 500}, "Hello world "},
        {{0, 2, 509}, {1, 5, 120}, "Second line "},
        {{1, 5, 129}, {61, 0, 0}, "Caf\xc3\xa9 "},
    };
    // The dual read gives all four entries, with no trailing blank; the last one ends at the
    // closing SYNC 3665000, which is {61,5,0}.
    const std::vector<Expected> dual = {
        {{0, 0, 9}, {0, 2, 500}, "Hello world"},
        {{0, 2, 509}, {1, 5, 120}, "Second line"},
        {{1, 5, 129}, {61, 0, 0}, "Caf\xc3\xa9"},
        {{61, 0, 9}, {61, 5, 0}, "Last"},
    };
    struct Case {
        const char *fixture;
        const std::vector<Expected> &want;
        const char *beyond; // the text paired with the last SYNC
    };
    for (const auto &c :
         {Case{"smi_single_default.smi", single, "Last "},
          Case{"smi_single_style.smi", single, "Last "}, Case{"smi_dual_default.smi", dual, ""},
          Case{"smi_dual_style.smi", dual, ""}}) {
        readSource(fixture(c.fixture));
        expectEntries(engine, c.want, c.fixture);
        // The slot after the counted entries holds the text of the final SYNC: "Last " for single,
        // empty for the closing SYNC of dual.
        EXPECT_EQ(engine.Entries[c.want.size() + 1].Text, c.beyond) << c.fixture;
        EXPECT_FALSE(engine.ConvertFailed);
        // A successful read removes its smicon.tmp work file.
        EXPECT_FALSE(fs::exists(dir / "smicon.tmp")) << c.fixture;
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, RebuildsRepeatedDualLines) {
    struct Case {
        std::vector<std::string> texts, rebuilt;
    };
    // Each row gives the texts written, one second apart, and what the dual reader rebuilds from
    // the current/next pairs.
    const std::vector<Case> cases = {
        {{"A", "B", "C"}, {"A", "B", "C"}},
        {{"A", "A", "B"}, {"A", "A", "B"}},
        {{"B", "A", "A"}, {"B", "A", "A"}},
        {{"B", "A", "A", "A"}, {"B", "A", "A", ""}}, // three equal lines come back twice
        {{"A", "B", "A", "B"},
         {"A", "B", "B", ""}},                  // a line equal to the one before last repeats it
        {{"a&nbsp;b", "c"}, {"a&nbsp;b", "c"}}, // the text's own "&" is written as "&amp;"
    };
    for (const auto &c : cases) {
        engine.clear();
        std::vector<Expected> table;
        for (const std::string &text : c.texts)
            table.push_back({{0, static_cast<int>(table.size() + 1), 9}, {}, text});
        fill(engine, table);
        engine.writeSMI(dir / "out.smi", SmiLayout::DualLine);
        readSource(bytes(dir / "out.smi"));
        // ASSERT stops the case early, so the loop below never reads beyond the rebuilt count.
        ASSERT_EQ(engine.LineCount, static_cast<int>(c.texts.size()));
        std::vector<std::string> got;
        for (int i = 1; i <= engine.LineCount; ++i)
            got.push_back(engine.Entries[i].Text);
        EXPECT_EQ(got, c.rebuilt) << c.texts.size() << " texts, first " << c.texts[0];
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, ReadsSingleLineCaptions) {
    struct Case {
        const char *what;
        std::string source;
        std::vector<Expected> want;
    };
    // Each SYNC opens an entry that ends at the next SYNC's time without the bias, and each text
    // gets a trailing blank. <br> in any case becomes the break marker, while <br/> and <br />
    // vanish, and the last SYNC only ends the entry before it. 65125 is cut to 65120 and reads as
    // {1,5,129}; 3723456.9 becomes 3723450, which is 62 min 3 s 450 ms.
    const std::vector<Case> cases = {
        {"a caption and a clearing SYNC",
         lines({"<SAMI><BODY>", "<SYNC Start=1000><P Class=ENCC>Hello",
                "<SYNC Start=3000><P Class=ENCC>&nbsp;", "</BODY></SAMI>"}),
         {{{0, 1, 9}, {0, 3, 0}, "Hello "}}},
        {"tags in every case",
         lines({"<sync start=1000><p>a", "<SYNC START=2000><P>b", "<Sync Start=3000><p>c",
                "<sYnC sTaRt=4000>", "</body>"}),
         {{{0, 1, 9}, {0, 2, 0}, "a "},
          {{0, 2, 9}, {0, 3, 0}, "b "},
          {{0, 3, 9}, {0, 4, 0}, "c "}}},
        {"breaks",
         lines({"<SYNC Start=1000><P>A", "<br>B", "<SYNC Start=2000><P>C<BR>D<br/>E<br />F",
                "<SYNC Start=3000>", "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "A\\nB "}, {{0, 2, 9}, {0, 3, 0}, "C\\nDEF "}}},
        {"a caption and a tag over several lines join without a separator",
         lines({"<SYNC Start=1000><P Class=", "ENCC>Split over", " two", "lines",
                "<SYNC Start=2000>x", "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "Split over twolines "}}},
        {"the time cut to hundredths, hours folded into minutes",
         lines({"<SYNC Start=65125>a", "<SYNC Start=3723456.9>b", "<SYNC Start=3723457>c",
                "</BODY>"}),
         {{{1, 5, 129}, {62, 3, 450}, "a "}, {{62, 3, 459}, {62, 3, 450}, "b "}}},
        {"quoted times and blanks around the equals sign",
         lines({"<SYNC Start=\"1000\"><P>a", "<SYNC Start = 2000><P>b", "<SYNC Start='3000'><P>c",
                "<SYNC Start= \"4000\" ><P>d", "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "a "},
          {{0, 2, 9}, {0, 3, 0}, "b "},
          {{0, 3, 9}, {0, 4, 0}, "c "}}},
        {"a time before zero reads as zero",
         lines({"<SYNC Start=-9><P>a", "<SYNC Start=-2000><P>b", "<SYNC Start=500>", "</BODY>"}),
         {{{0, 0, 9}, {0, 0, 0}, "a "}, {{0, 0, 9}, {0, 0, 500}, "b "}}},
        {"a file without the closing body tag keeps its last line",
         lines({"<SYNC Start=1000>Hi", "<SYNC Start=2000>Bye", "<SYNC Start=3000>x"}),
         {{{0, 1, 9}, {0, 2, 0}, "Hi "}, {{0, 2, 9}, {0, 3, 0}, "Bye "}}},
        {"a SYNC tag that ends the captions still ends the entry before it",
         lines({"<SYNC Start=1000>Hello", "<SYNC Start=3000>", "</BODY>"}),
         {{{0, 1, 9}, {0, 3, 0}, "Hello "}}},
        {"the part before the closing tag on its line",
         lines({"<SYNC Start=1000>Hi", "tail<SYNC Start=2000>&nbsp;</BODY><SYNC Start=9000>"}),
         {{{0, 1, 9}, {0, 2, 0}, "Hitail "}}},
        {"lines before the first SYNC line are dropped; a blank before it hides it",
         lines({"<SAMI>", "Hello <b>there</b>", " <SYNC Start=500>hidden", "<SYNC Start=1000>a",
                "<SYNC Start=2000>", "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "a "}}},
        {"no SYNC at all", lines({"<SAMI>", "<BODY>", "</BODY>", "</SAMI>"}), {}},
        {"a single SYNC", lines({"<SYNC Start=1000>only", "</BODY>"}), {}},
    };
    for (const auto &c : cases) {
        readSource(c.source);
        expectEntries(engine, c.want, c.what);
        EXPECT_FALSE(engine.ConvertFailed) << c.what;
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// SAMI files of other tools: SYNC tags alone on their lines, two-line captions in either spelling
// of the break, entities; each is read the single-line way.
TEST_F(Smi, ReadsTheFilesOfOtherTools) {
    struct Case {
        const char *what;
        std::string source;
        std::vector<Expected> want;
    };
    // Start=10 gives {0,0,19}, which is 10 ms plus the bias. A dual-writer caption followed by
    // more text reads as one single-line caption whose parts are joined by breaks. Entities are
    // decoded once, so &amp;amp; gives &amp;, while &AMP; and &amp without a semicolon stay as
    // written.
    const std::vector<Case> cases = {
        {"SYNC tags alone on their lines, every caption before 10 s",
         lines({"<SAMI>", "<HEAD>", "<TITLE>Song</TITLE>", "</HEAD>", "<BODY>", "<SYNC Start=1000>",
                "<P Class=ENCC>One", "<SYNC Start=4500>", "<P Class=ENCC>Two", "<SYNC Start=9990>",
                "<P Class=ENCC>&nbsp;", "</BODY>", "</SAMI>"}),
         {{{0, 1, 9}, {0, 4, 500}, "One "}, {{0, 4, 509}, {0, 9, 990}, "Two "}}},
        {"a first SYNC line shorter than 17 characters",
         lines({"<SYNC Start=10>a", "<SYNC Start=1000>b", "<SYNC Start=2000>c", "</BODY>"}),
         {{{0, 0, 19}, {0, 1, 0}, "a "}, {{0, 1, 9}, {0, 2, 0}, "b "}}},
        {"a two-line first caption",
         lines({"<SYNC Start=1000><P Class=KRCC>\xec\xb2\xab \xec\xa4\x84<br>Second",
                "<SYNC Start=3000><P Class=KRCC>Third", "<SYNC Start=5000><P Class=KRCC>Fourth",
                "<SYNC Start=7000><P Class=KRCC>&nbsp;", "</BODY>"}),
         {{{0, 1, 9}, {0, 3, 0}, "\xec\xb2\xab \xec\xa4\x84\\nSecond "},
          {{0, 3, 9}, {0, 5, 0}, "Third "},
          {{0, 5, 9}, {0, 7, 0}, "Fourth "}}},
        {"a two-line first caption in two colours",
         lines({"<SYNC Start=1000><P Class=KRCC><FONT COLOR=#FFFFFF>a</FONT><BR>"
                "<FONT COLOR=#FFFF00>b</FONT>",
                "<SYNC Start=2000><P Class=KRCC>c", "<SYNC Start=3000>", "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "a\\nb "}, {{0, 2, 9}, {0, 3, 0}, "c "}}},
        {"the dual-line writer's caption with more after it",
         lines({dualLine("1000", "a", "b") + "<br>x", dualLine("2000", "c", "b"), "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "a\\nb\\nx "}}},
        {"entities, and an \"&\" that begins none",
         lines({"<SYNC Start=1000><P>Rock &amp; Roll &lt;live&gt; &quot;x&quot;",
                "<SYNC Start=2000><P>AT&T &amp;amp; &AMP; &amp&nbsp;", "<SYNC Start=3000>",
                "</BODY>"}),
         {{{0, 1, 9}, {0, 2, 0}, "Rock & Roll <live> \"x\" "},
          {{0, 2, 9}, {0, 3, 0}, "AT&T &amp; &AMP; &amp  "}}},
    };
    for (const auto &c : cases) {
        readSource(c.source);
        expectEntries(engine, c.want, c.what);
        EXPECT_FALSE(engine.ConvertFailed) << c.what;
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// Texts reach the file with "&", "<" and ">" as entities, and read back as they were.
TEST_F(Smi, WritesTextsAsHtmlAndReadsThemBack) {
    struct Case {
        std::string text, written;
    };
    // Only "&", "<" and ">" are escaped; quotes pass through unchanged.
    const std::vector<Case> cases = {
        {"Rock & Roll <live>", "Rock &amp; Roll &lt;live&gt;"},
        {"a &amp; b &nbsp;", "a &amp;amp; b &amp;nbsp;"},
        {"<br>\"q\"", "&lt;br&gt;\"q\""},
        {"x > y", "x &gt; y"},
    };
    for (const auto &c : cases) {
        for (SmiLayout layout : {SmiLayout::SingleLine, SmiLayout::DualLine}) {
            const bool single = layout == SmiLayout::SingleLine;
            engine.clear();
            fill(engine, {{{0, 1, 9}, {}, c.text}, {{0, 3, 9}, {}, "next"}});
            const std::string out = written(layout);
            const std::string line =
                single ? "<sync start=1000><p class=MOLV><font color=#FFFFFF>" + c.written
                       : dualLine("1000", c.written, "next");
            EXPECT_NE(out.find(line + "\r\n"), out.npos)
                << c.text << (single ? " single" : " dual");
            readSource(out);
            // A single-line read returns the text plus the trailing blank, a dual read returns it
            // exactly.
            EXPECT_EQ(engine.Entries[1].Text, single ? c.text + " " : c.text)
                << c.text << (single ? " single" : " dual");
        }
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, ReadsSyncTimesAlikeInBothWays) {
    struct Case {
        const char *tag;
        Time start;
    };
    // Quotes and blanks around the value are allowed, a negative time clamps to 0, an unreadable
    // one reads as 0, and 7200000 ms is 120 min. The 9 ms bias is added each time.
    const std::vector<Case> cases = {
        {"<SYNC Start=1000>", {0, 1, 9}},        {"<sync start=\"1000\">", {0, 1, 9}},
        {"<Sync Start = 1000>", {0, 1, 9}},      {"<SYNC Start=-9>", {0, 0, 9}},
        {"<SYNC Start=65129 >", {1, 5, 129}},    {"<SYNC Start=abc>", {0, 0, 9}},
        {"<SYNC Start='7200000'>", {120, 0, 9}},
    };
    for (const auto &c : cases) {
        const std::string dual = dualLine("0", "a", "b");
        // The second caption is a dual-line tail (everything after the SYNC tag's '>'), so the
        // case's tag stands in front of dual-line content.
        const std::string captions[] = {"<P>first line", dual.substr(dual.find('>') + 1)};
        for (const std::string &caption : captions) {
            // The second SYNC ends the single entry at 99999000 ms: 99999000 / 60000 = 1666 min,
            // with 39000 ms left over, which is 39 s.
            readSource(lines({c.tag + caption, dualLine("99999000", "c", "d"), "</BODY>"}));
            ASSERT_EQ(engine.LineCount, 1) << c.tag << caption;
            EXPECT_EQ(startOf(engine.Entries[1]), c.start) << c.tag << caption;
            EXPECT_EQ(endOf(engine.Entries[1]), (Time{1666, 39, 0})) << c.tag << caption;
        }
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, ReadsLineEndsOfEveryKindAndSkipsAByteOrderMark) {
    const std::vector<Expected> want = {{{0, 1, 9}, {0, 2, 0}, "a "},
                                        {{0, 2, 9}, {0, 3, 0}, "b\\nc "}};
    const std::initializer_list<std::string_view> source = {"<SYNC Start=1000><P>a",
                                                            "<SYNC Start=2000><P>b<br>c",
                                                            "<SYNC Start=3000>&nbsp;", "</BODY>"};
    // CRLF, LF and a lone CR, each with and without a UTF-8 byte order mark, must all yield the
    // same two entries.
    for (const char *eol : {"\r\n", "\n", "\r"}) {
        for (const char *bom : {"", "\xef\xbb\xbf"}) {
            readSource(bom + lines(source, eol));
            expectEntries(engine, want,
                          std::string("bom ") + (*bom ? "yes" : "no") + ", eol " +
                              std::to_string(std::string_view(eol).size()));
        }
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, ReadsDualLinesWhereEachLineOfTheCaptionsIsASync) {
    // Blank lines between SYNC lines count as SYNCs at zero; a text never takes the last
    // character of its line, nor starts after a blank.
    readSource(lines({dualLine("1000", "A", "B"), "",
                      "<SYNC Start=3000><P><font>C</font><br><font> D</font>",
                      "<SYNC Start=4000><P>E", "</BODY>"}));
    // The blank line read as a SYNC at zero gives A the end {0,0,0} and B the start {0,0,9}; the
    // entry opened at 3000 is empty, and C lands in the slot after the three counted ones.
    expectEntries(
        engine,
        {{{0, 1, 9}, {0, 0, 0}, "A"}, {{0, 0, 9}, {0, 3, 0}, "B"}, {{0, 3, 9}, {0, 4, 0}, ""}},
        "dual");
    EXPECT_EQ(engine.Entries[4].Text, "C");
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(Smi, ReadsUpToFiveThousandEntries) {
    const auto single = [](int syncs) {
        std::string s;
        for (int i = 1; i <= syncs; ++i)
            s += "<SYNC Start=" + std::to_string(i * 1000) + "><P>line " + std::to_string(i) +
                 "\r\n";
        return s;
    };
    // 5001 SYNCs fill all 5000 slots, and the 5001st only ends the last entry: 5001000 ms is
    // {83,21,0}.
    readSource(single(5001));
    EXPECT_FALSE(engine.ConvertFailed);
    ASSERT_EQ(engine.LineCount, 5000);
    EXPECT_EQ(engine.Entries[5000].Text, "line 5000 ");
    EXPECT_EQ(endOf(engine.Entries[5000]), (Time{83, 21, 0}));

    // The dual-line file of a full table: 5000 lines and the closing SYNC.
    engine.clear();
    std::vector<Expected> full;
    for (int i = 1; i <= 5000; ++i)
        full.push_back({{i / 60, i % 60, 9}, {}, "line " + std::to_string(i)});
    fill(engine, full);
    engine.writeSMI(dir / "out.smi", SmiLayout::DualLine);
    readSource(bytes(dir / "out.smi"));
    EXPECT_FALSE(engine.ConvertFailed);
    ASSERT_EQ(engine.LineCount, 5000);
    EXPECT_EQ(engine.Entries[5000].Text, "line 5000");
    EXPECT_EQ(endOf(engine.Entries[5000]), (Time{83, 25, 0}));
    EXPECT_TRUE(reported.empty()) << reported.front();

    // 5002 SYNCs would open a 5001st entry, so the read is rejected and leaves no entries.
    readSource(single(5002));
    EXPECT_TRUE(engine.ConvertFailed);
    EXPECT_EQ(engine.LineCount, 0);
    EXPECT_EQ(engine.Message, "Unsupported Source SMI File!");
    EXPECT_EQ(reported.size(), 1u);
    // A failed read leaves its work file.
    EXPECT_TRUE(fs::exists(dir / "smicon.tmp"));
}

TEST_F(Smi, ReadFailures) {
    struct Case {
        const char *what;
        std::function<void()> arrange;
    };
    // Each case must fail as a conversion, not a write, leave LineCount at 0, set the source
    // message and add exactly one report.
    const std::vector<Case> cases = {
        {"missing source", [&] { engine.readSMI(dir / "missing.smi"); }},
        {"a program folder that does not exist",
         [&] {
             engine.ProgramFolder = dir / "missing";
             readSource(lines({"<SYNC Start=1000>a", "<SYNC Start=2000>b"}));
         }},
        {"a time beyond the minutes' range",
         [&] {
             // 1e300 ms is far beyond what the minutes field can hold.
             readSource(lines({"<SYNC Start=1e300>a", "<SYNC Start=2000>b"}));
         }},
        {"a time beyond the minutes' range, dual",
         [&] {
             readSource(lines({dualLine("1e300", "a", "b"), "<SYNC Start=2000>b"}));
         }},
        {"more dual lines than slots, from fewer SYNCs",
         [&] {
             // 2501 SYNCs stay under the 5000 slots, but each carries two distinct texts, and the
             // dual read rebuilds more lines than the table holds.
             std::string source;
             for (int i = 1; i <= 2501; ++i)
                 source += dualLine(std::to_string(i * 1000), "a" + std::to_string(i),
                                    "b" + std::to_string(i)) +
                           "\r\n";
             readSource(source);
         }},
    };
    std::size_t count = 0;
    for (const auto &c : cases) {
        engine.clear();
        // The folder is set again on every pass because one case points it at a missing folder.
        engine.ProgramFolder = dir;
        c.arrange();
        EXPECT_TRUE(engine.ConvertFailed) << c.what;
        EXPECT_FALSE(engine.WriteFailed) << c.what;
        EXPECT_EQ(engine.LineCount, 0) << c.what;
        EXPECT_EQ(engine.Message, "Unsupported Source SMI File!") << c.what;
        // count grows by one per case, so each failure must add exactly one report and never more.
        EXPECT_EQ(reported.size(), ++count) << c.what;
    }
}

} // namespace
} // namespace sorvanta
