// Files in UTF-16 with a byte-order mark, as many Windows tools write lyrics and subtitles, read as
// the text they hold, through the one reader of text files: whole, and a piece at a time.
#include "engine/engine_files.h"
#include "engine/save.h"
#include "engine/text.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {
namespace {

using testing::utf16Bytes;

using namespace std::string_literals;

std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::string Replacement = "\xEF\xBF\xBD";

struct DecodeCase {
    const char *name;
    std::string bytes;
    const char *charset;
    std::string text;
};

const DecodeCase DecodeCases[] = {
    {"LittleEndian", utf16Bytes(u"[00:01.00]a\r\n"), "UTF-8", "[00:01.00]a\r\n"},
    {"BigEndian", utf16Bytes(u"[00:01.00]a\r\n", true), "UTF-8", "[00:01.00]a\r\n"},
    {"WideCharacters", utf16Bytes(u"\u6B4C\u8BCD"), "UTF-8", "\xE6\xAD\x8C\xE8\xAF\x8D"},
    {"BeyondTheBasicPlane", utf16Bytes(u"\U0001F3B5", true), "UTF-8", "\xF0\x9F\x8E\xB5"},
    // Not through the locale's character set: the mark says what the bytes are.
    {"UnderAnotherCharset", utf16Bytes(u"\u6B4C"), "GBK", "\xE6\xAD\x8C"},
    {"MarkAlone", "\xFF\xFE"s, "UTF-8", ""},
    {"HighSurrogateWithoutItsPair", "\xFF\xFE\x3D\xD8\x41\x00"s, "UTF-8", Replacement + "A"},
    {"LowSurrogateAlone", "\xFE\xFF\xDE\x00\x00\x41"s, "UTF-8", Replacement + "A"},
    {"HighSurrogateLast", "\xFF\xFE\x41\x00\x3D\xD8"s, "UTF-8", "A" + Replacement},
    {"OddByteLast", "\xFF\xFE\x41\x00\x42"s, "UTF-8", "A" + Replacement},
    // Files without a UTF-16 mark read exactly as they always have.
    {"Utf8MarkStaysForTheLineReader", "\xEF\xBB\xBF[00:01.00]a", "UTF-8",
     "\xEF\xBB\xBF[00:01.00]a"},
    {"EightBitStartingLikeAMark", "\xFF\x41\xFE", "UTF-8", "\xFF\x41\xFE"},
    {"Latin1", "caf\xE9", "ISO-8859-1", "caf\xC3\xA9"},
};

TEST_F(EngineFiles, Utf16FilesReadAsTheirText) {
    for (const DecodeCase &c : DecodeCases)
        EXPECT_EQ(readTextFile(put("in.lrc", c.bytes), Codec(c.charset)), c.text) << c.name;
}

std::vector<std::string> linesOf(LineReader &reader) {
    std::vector<std::string> lines;
    for (std::string_view line; reader.next(line);)
        lines.emplace_back(line);
    return lines;
}

// Equal lines, or where they first differ: the lines of a large file are too many to print.
::testing::AssertionResult sameLines(const std::vector<std::string> &got,
                                     const std::vector<std::string> &want) {
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " differs: " << got[i].size() << " bytes \""
                   << got[i].substr(0, 40) << "\" instead of " << want[i].size() << " bytes \""
                   << want[i].substr(0, 40) << "\"";
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " lines instead of " << want.size();
    return ::testing::AssertionSuccess();
}

struct PiecesCase {
    const char *name;
    std::string bytes;
    const char *charset;
    LineEnds ends = LineEnds::Any;
};

// Reading a piece at a time gives the lines of the whole file, also where a piece ends between a
// CR and its LF, inside a surrogate pair, inside a long line or inside a character of another
// character set.
TEST_F(EngineFiles, FilesReadInPiecesGiveTheLinesOfTheWholeFile) {
    std::vector<PiecesCase> cases;
    for (const DecodeCase &c : DecodeCases)
        cases.push_back({c.name, c.bytes, c.charset});
    const std::string longLine(3 << 20, 'x');
    cases.push_back({"CrLfAtEveryEvenByte", "x" + repeated("\r\n", 600000), "UTF-8"});
    std::u16string notes;
    for (int i = 0; i < 300000; ++i)
        notes += i % 1000 == 999 ? u"\r\n" : u"\U0001F3B5";
    cases.push_back({"SurrogatePairsAcrossPieces", utf16Bytes(notes), "UTF-8"});
    cases.push_back({"BigEndianPairsAcrossPieces", utf16Bytes(notes, true), "UTF-8"});
    cases.push_back({"LongLineThenTheRest", longLine + "\r" + longLine + "\nend", "UTF-8"});
    cases.push_back(
        {"LoneLineFeedKept", "a\nb\r\n" + longLine + "\n\rc", "UTF-8", LineEnds::KeepLoneLf});
    cases.push_back(
        {"AnotherCharset", repeated("a\xD6\xD0\xCE\xC4\r\n", 200000) + "\xD6\xD0", "GBK"});
    cases.push_back({"Utf8MarkBeforeMuch", "\xEF\xBB\xBF" + repeated("line\r\n", 100000), "UTF-8"});
    cases.push_back({"Empty", "", "UTF-8"});
    for (const PiecesCase &c : cases) {
        const auto path = put("in.lrc", c.bytes);
        const Codec codec(c.charset);
        LineReader whole(*readTextFile(path, codec), c.ends);
        TextFileLines pieces(path, codec, c.ends);
        EXPECT_TRUE(sameLines(linesOf(pieces), linesOf(whole))) << c.name;
        EXPECT_FALSE(pieces.failed()) << c.name;
    }

    for (const auto &unreadable : {dir / "missing.lrc", dir}) {
        TextFileLines pieces(unreadable, Codec());
        EXPECT_TRUE(pieces.failed()) << unreadable;
        EXPECT_TRUE(linesOf(pieces).empty()) << unreadable;
    }
}

// Text that only begins with the bytes of a UTF-16 mark (bytes of an 8-bit file that pass through
// undecoded) is written so that it reads back as it was, also when those bytes come in two writes.
TEST_F(EngineFiles, TextBeginningLikeAUtf16MarkReadsBackAsWritten) {
    const std::vector<std::vector<std::string>> cases = {
        {"\xFF\xFEgh\r\n", "line\r\n"},
        {"\xFE\xFF\r\n"},
        {"\xFF", "\xFExy\r\n"},
        {"\xFF"},
        {"\xFF\xFF\r\n"},
    };
    for (const std::vector<std::string> &pieces : cases) {
        const auto path = dir / "out.txt";
        TextFileWriter file(path, Codec());
        std::string whole;
        for (const std::string &piece : pieces) {
            file.write(piece);
            whole += piece;
        }
        ASSERT_EQ(file.commit(), WriteResult::Ok);
        LineReader written(whole);
        LineReader read(*readTextFile(path, Codec()));
        EXPECT_EQ(linesOf(read), linesOf(written)) << ::testing::PrintToString(whole);
    }
}

TEST_F(EngineFiles, ReadersTakeUtf16Subtitles) {
    expectReads(&Engine::readSRT,
                {{utf16Bytes(u"1\r\n00:00:01,000 --> 00:00:02,500\r\n\u6B4C\r\n\r\n"),
                  {{{0, 1, 0}, {0, 2, 500}, "\xE6\xAD\x8C"}}},
                 {utf16Bytes(u"1\r\n00:00:01,000 --> 00:00:02,500\r\nHi\r\n\r\n", true),
                  {{{0, 1, 0}, {0, 2, 500}, "Hi"}}}});
}

} // namespace
} // namespace sorvanta
