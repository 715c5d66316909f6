// The LRC tools on files made to stress them: UTF-16 files, long lines, many tags on one long
// line, boxes holding numbers too large to be finite or to be added to a time.
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"
#include "lrctools/lrc_tools_support.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace sorvanta {
namespace {

using testing::utf16Bytes;

using testing::readBytes;
namespace fs = std::filesystem;

// Each tool run on an input file as a user runs it, giving what it wrote.
class ToolRuns : public testing::LrcToolTest {
public:
    // Text for the length box of oneLineToTwo; a test changes it before the run.
    std::string limit = "15";

    // Runs the two-lines-to-one tool and reads back the file whose path the tool shows in Text2.
    std::string twoLinesToOne(const std::string &input) {
        FrmLrcAdjust &w = open<FrmLrcAdjust>(&FrmMain::CmdLrcAdjust);
        w.Text1.setText(input);
        w.CmdStart.click();
        EXPECT_EQ(w.LblTip.text(), "Conversion completed.");
        return readBytes(w.Text2.text());
    }

    // Runs the one-line-to-two tool with the current limit and reads back the file whose path it
    // shows in Text2.
    std::string oneLineToTwo(const std::string &input) {
        FrmLrcSplit &w = open<FrmLrcSplit>(&FrmMain::CmdLrcSplit);
        w.Text1.setText(input);
        w.TxtLength.setText(limit);
        w.CmdStart.click();
        EXPECT_EQ(w.LblTip.text(), "Conversion Completed");
        return readBytes(w.Text2.text());
    }

    // The part files one after the other, each followed by "|".
    std::string divide(const std::string &input) {
        FrmLrcDivide &w = open<FrmLrcDivide>(&FrmMain::CmdLrcDivide);
        w.Text1.setText(input);
        app.expectMessage("Division completed!", Icon::Information);
        w.CmdStart.click();
        std::string parts;
        // Reads in1.lrc, in2.lrc and so on, stopping at the first number with no file; the names
        // match the parts only because the tests name their input in.lrc.
        for (int k = 1; fs::exists(songPath("in" + std::to_string(k) + ".lrc")); ++k)
            parts += readBytes(songPath("in" + std::to_string(k) + ".lrc")) + "|";
        return parts;
    }

    // Combines the one input with no option checked into all.txt.
    std::string combine(const std::string &input) {
        FrmMultiLrc &w = open<FrmMultiLrc>(&FrmMain::CmdMultiLrc);
        w.ListIn.addItem(input);
        w.TxtSavePath.setText(songPath("all.txt"));
        app.expectMessage("1 file(s) combined successfully!", Icon::Information);
        w.CmdStart.click();
        return readBytes(songPath("all.txt"));
    }
};

using Run = std::string (ToolRuns::*)(const std::string &);

// One tool and the exact bytes it must write for the shared input.
struct ToolCase {
    const char *name;
    Run run;
    std::string output;

    // Makes googletest print the case by its name instead of its raw bytes.
    friend void PrintTo(const ToolCase &c, std::ostream *out) { *out << c.name; }
};

// Each parameter pairs a tool with a byte order: true means big-endian.
class Utf16Input : public ToolRuns,
                   public ::testing::WithParamInterface<std::tuple<ToolCase, bool>> {};

// Hello at 1 s and a wide character at 3 s, behind a header, in either byte order.
TEST_P(Utf16Input, ReadsAsTheTextItHolds) {
    const auto &[tool, bigEndian] = GetParam();
    // The entries are out of time order and follow a [ti:] header, so every tool must decode, sort
    // and deal with the header.
    const std::string input =
        song("in.lrc", utf16Bytes(u"[ti:x]\r\n[00:03.00]\u6B4C\r\n[00:01.00]Hello\r\n", bigEndian));
    // Calls the tool's member function on this fixture.
    EXPECT_EQ((this->*tool.run)(input), tool.output);
}

// Every expected output is UTF-8, the wide character as its three bytes. Combine drops the header
// since no option is set, and Divide gives a single part.
INSTANTIATE_TEST_SUITE_P(
    EveryTool, Utf16Input,
    ::testing::Combine(::testing::Values(ToolCase{"TwoLinesToOne", &ToolRuns::twoLinesToOne,
                                                  "[00:01.00]Hello \xE6\xAD\x8C\r\n"},
                                         ToolCase{"OneLineToTwo", &ToolRuns::oneLineToTwo,
                                                  "[00:01.00]Hello\r\n[00:03.00]\xE6\xAD\x8C\r\n"},
                                         ToolCase{"Divide", &ToolRuns::divide,
                                                  "[00:01.00]Hello\r\n[00:03.00]\xE6\xAD\x8C\r\n|"},
                                         ToolCase{"Combine", &ToolRuns::combine,
                                                  "Hello  \xE6\xAD\x8C  \r\n\r\n"}),
                       ::testing::Bool()),
    [](const auto &info) {
        // Names each test by tool and byte order, e.g. CombineBigEndian.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "BigEndian" : "LittleEndian");
    });

// A text of mixed one-, two- and three-byte characters, `count` of them.
std::vector<std::string> mixedCharacters(int count) {
    // One-, two- and three-byte UTF-8 characters and a space.
    const char *kinds[] = {"a", "\xC3\xA9", "\xE6\xAD\x8C", " ", "z"};
    std::vector<std::string> chars;
    for (int i = 0; i < count; ++i)
        chars.emplace_back(kinds[(i * 7 + i / 3) % 5]);
    return chars;
}

// Joins at most count characters starting at index from; npos means up to the end.
std::string joined(const std::vector<std::string> &chars, std::size_t from = 0,
                   std::size_t count = std::string::npos) {
    std::string out;
    // i - from < count cannot wrap, because i starts at from.
    for (std::size_t i = from; i < chars.size() && i - from < count; ++i)
        out += chars[i];
    return out;
}

// Writes whole seconds as a tag with zero hundredths, padding minutes and seconds below 10: 75
// gives "[01:15.00]", and 6000 gives "[100:00.00]".
std::string tagAt(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    return "[" + std::string(m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") +
           std::to_string(s) + ".00]";
}

// One line of 300 000 characters, cut into pieces of 7 of them and the rest: every piece is the
// next 7 characters of the line, at the line's time (10 s over so many pieces is no step at all).
TEST_F(ToolRuns, ALongLineIsCutIntoItsPiecesInOrder) {
    // 300 000 characters cut 7 at a time give 42 858 pieces, the last one a single character.
    const std::vector<std::string> chars = mixedCharacters(300000);
    limit = "7";
    const std::string split = oneLineToTwo(song("long.lrc", "[00:01.00]" + joined(chars)));
    std::string expected;
    for (std::size_t from = 0; from < chars.size(); from += 7)
        expected += "[00:01.00]" + joined(chars, from, 7) + "\r\n";
    // Compared with == so that a failure prints only the two sizes, not both megabyte strings.
    EXPECT_TRUE(split == expected) << split.size() << " bytes instead of " << expected.size();
}

// The text of the many tags, made when a test first asks for it.
const std::string &longText() {
    // Built once, on first use, and shared by every case.
    static const std::string text = joined(mixedCharacters(20000));
    return text;
}

// Each of 300 tags, one a second, or each pair of them, with what follows it.
std::string eachTag(int stride, const std::string &between, const std::string &after) {
    std::string out;
    for (int i = 0; i < 300; i += stride)
        out += tagAt(i) + longText() + between + (stride == 2 ? longText() : "") + after;
    return out;
}

// output is a function so that each large expected text is built only when its case runs.
struct ManyTagsCase {
    const char *name;
    Run run;
    std::string (*output)();

    friend void PrintTo(const ManyTagsCase &c, std::ostream *out) { *out << c.name; }
};

class ManyTagsOnALongLine : public ToolRuns, public ::testing::WithParamInterface<ManyTagsCase> {};

// 300 tags, one a second, in front of one text of 20 000 characters: every tag's line holds the
// whole text.
TEST_P(ManyTagsOnALongLine, GiveTheWholeTextToEveryTag) {
    // All 300 tags come first on one line, in front of the single text.
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += tagAt(i);
    const std::string input = song("in.lrc", line + longText() + "\r\n");
    // The limit equals the text's length, and a text at the limit is not cut.
    limit = "20000";
    const std::string output = (this->*GetParam().run)(input);
    const std::string expected = GetParam().output();
    EXPECT_TRUE(output == expected) << output.size() << " bytes instead of " << expected.size();
}

// The adjust tool merges the lines in pairs joined by a space; split and divide give one line per
// tag, divide in a single part; combine runs the text 300 times, each time followed by two spaces.
INSTANTIATE_TEST_SUITE_P(EveryTool, ManyTagsOnALongLine,
                         ::testing::Values(ManyTagsCase{"TwoLinesToOne", &ToolRuns::twoLinesToOne,
                                                        [] { return eachTag(2, " ", "\r\n"); }},
                                           ManyTagsCase{"OneLineToTwo", &ToolRuns::oneLineToTwo,
                                                        [] { return eachTag(1, "", "\r\n"); }},
                                           ManyTagsCase{
                                               "Divide", &ToolRuns::divide,
                                               [] { return eachTag(1, "", "\r\n") + "|"; }},
                                           ManyTagsCase{"Combine", &ToolRuns::combine,
                                                        [] {
                                                            std::string all;
                                                            for (int i = 0; i < 300; ++i)
                                                                all += longText() + "  ";
                                                            return all + "\r\n\r\n";
                                                        }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToolRuns, ValuesThatAreNotFiniteAreRefused) {
    // 1e999 is past the double range, so reading it gives plus or minus infinity.
    const std::string input = song("in.lrc", "[00:01.00]abcdef\r\n");
    FrmLrcSplit &split = open<FrmLrcSplit>(&FrmMain::CmdLrcSplit);
    split.Text1.setText(input);
    for (const char *value : {"1e999", "-1e999"}) {
        split.TxtLength.setText(value);
        app.expectMessage("Error parameter, please input the right one", Icon::Exclamation);
        split.CmdStart.click();
    }
    // No refused value wrote the split output.
    EXPECT_FALSE(fs::exists(songPath("in-new.lrc")));
    // Unloaded so that the divide tool can be opened from the main window next.
    split.unload();

    struct Interval {
        const char *h, *m, *s;
    };
    FrmLrcDivide &divide = open<FrmLrcDivide>(&FrmMain::CmdLrcDivide);
    divide.Text1.setText(input);
    // Each box holds the infinite value in turn, and once it is negative.
    for (const Interval &i : {Interval{"1e999", "0", "0"}, Interval{"0", "1e999", "0"},
                              Interval{"0", "30", "1e999"}, Interval{"-1e999", "30", "0"}}) {
        divide.TxtHour.setText(i.h);
        divide.TxtMin.setText(i.m);
        divide.TxtSec.setText(i.s);
        app.expectMessage("Please input the right interval!", Icon::Exclamation);
        divide.CmdStart.click();
    }
    EXPECT_FALSE(fs::exists(songPath("in1.lrc")));
    EXPECT_FALSE(workFileLeft());
    // The refusals did not end the program.
    EXPECT_FALSE(app.programEnded());
}

struct HugeInterval {
    const char *name, *h, *m;

    // Prints the two box values instead of the raw struct.
    friend void PrintTo(const HugeInterval &c, std::ostream *out) {
        *out << c.h << " h " << c.m << " min";
    }
};

class DivideByAHugeInterval : public ToolRuns,
                              public ::testing::WithParamInterface<HugeInterval> {};

// An interval longer than every entry keeps them all in the first part at their own times.
TEST_P(DivideByAHugeInterval, KeepsEveryEntryAtItsOwnTime) {
    FrmLrcDivide &w = open<FrmLrcDivide>(&FrmMain::CmdLrcDivide);
    // Entries out of order, one of them past an hour.
    w.Text1.setText(song("in.lrc", "[123:04.56]late\r\n[05:07.25]early\r\n[01:02:03.45]hour\r\n"));
    w.TxtHour.setText(GetParam().h);
    w.TxtMin.setText(GetParam().m);
    app.expectMessage("Division completed!", Icon::Information);
    w.CmdStart.click();
    // All entries stay in the first part, sorted, the hour folded into minutes as 62.
    EXPECT_EQ(readBytes(songPath("in1.lrc")),
              "[05:07.25]early\r\n[62:03.45]hour\r\n[123:04.56]late\r\n");
    EXPECT_FALSE(fs::exists(songPath("in2.lrc")));
}

// 1e16 hours, 1e300 minutes and 1e307 hours are each far longer than any entry; 1e307 hours in
// seconds would be past the largest double.
INSTANTIATE_TEST_SUITE_P(Boxes, DivideByAHugeInterval,
                         ::testing::Values(HugeInterval{"TenThousandTrillionHours", "1e16", "0"},
                                           HugeInterval{"MinutesBeyondAllDigits", "0", "1e300"},
                                           HugeInterval{"HoursPastTheLargestNumber", "1e307", "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToolRuns, DivideRefusingAPartThatWouldBeTheInputLeavesNoWorkFile) {
    FrmLrcDivide &w = open<FrmLrcDivide>(&FrmMain::CmdLrcDivide);
    const std::string in = song("song1.lrc", "[00:01.00]a\r\n");
    w.Text1.setText(in);
    // With the prefix "song" the first part would be named song1.lrc, which is the input itself.
    w.TxtNamePrefix.setText("song");
    app.expectMessage("Target file cannot be the same as source file!", Icon::Exclamation);
    w.CmdStart.click();
    EXPECT_EQ(readBytes(in), "[00:01.00]a\r\n");
    EXPECT_FALSE(workFileLeft());
    // The refusal keeps the window open and leaves the input as it was.
    EXPECT_TRUE(w.loaded());
}

} // namespace
} // namespace sorvanta
