#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "engine/save.h"
#include "engine/text.h"

namespace sorvanta {
namespace {

// "é" is two bytes, "中" three; "\xff" and a cut-off "\xe4\xb8" are invalid and count one each.
TEST(Text, CountsCharactersWithInvalidBytesAsOne) {
    struct Case {
        std::string text;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"\xc3\xa9t\xc3\xa9", 3},
        {"\xe4\xb8\xad!", 2},
        {"\xff\xfe", 2},
        {"a\xe4\xb8", 3},
        {"\xf0\x9f\x8e\xb5", 1},
        {"\xc0\xaf", 2},
        {"\xed\xa0\x80", 3} // a surrogate is no valid sequence
    };
    for (const auto &c : cases)
        EXPECT_EQ(charCount(c.text), c.count) << c.text;
}

TEST(Text, CutsByCharactersAndNeverFails) {
    const std::string s = "a\xc3\xa9\xe4\xb8\xad\xff"
                          "b"; // a é 中 \xff b
    struct Case {
        std::string_view got;
        std::string_view want;
    };
    const std::vector<Case> cases = {
        {mid(s, 2, 2), "\xc3\xa9\xe4\xb8\xad"},
        {mid(s, 4), "\xff"
                    "b"},
        {mid(s, 5, 10), "b"},
        {mid(s, 6), ""},
        {mid(s, 60, 2), ""},
        {mid(s, 0, 1), "a"},
        {mid(s, 2, -1), ""},
        {mid(s, 2, 0), ""},
        {left(s, 2), "a\xc3\xa9"},
        {left(s, 99), s},
        {left(s, -3), ""},
        {right(s, 2), "\xff"
                      "b"},
        {right(s, 99), s},
        {right(s, 0), ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Text, FindsByCharacterPosition) {
    const std::string s = "\xe4\xb8\xad-->x-->";
    EXPECT_EQ(instr(s, "-->"), 2);
    EXPECT_EQ(instr(s, "-->", 3), 6);
    EXPECT_EQ(instr(s, "-->", 7), 0);
    EXPECT_EQ(instr(s, "q"), 0);
    // Bytes inside a character are never a match of their own.
    EXPECT_EQ(instr("\xe4\xb8\xad", "\xb8"), 0);
}

TEST(Text, ReplacesMarkersFromTheLeft) {
    EXPECT_EQ(breaksToBlanks("a\\nb\\n\\nc"), "a b  c");
    EXPECT_EQ(breaksToBlanks("\\\\n"), "\\ ");
    EXPECT_EQ(breaksToBlanks("no marker"), "no marker");
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_FALSE(isBlank(" \t"));
}

// A rewrite meets each shared text once, its holders share the result, and a text that the rule
// leaves as it was stays the very text it was.
TEST(SharedText, ARewriteMakesOneTextForTheHoldersOfOne) {
    std::vector<std::string> met;
    SharedRewrite upper([&](const std::string &text) {
        met.push_back(text);
        std::string out = text;
        for (char &c : out)
            c = c == 'a' ? 'A' : c;
        return out;
    });
    const SharedText line = "a line";
    const SharedText sameLine = line;
    const SharedText equalLine = "a line";
    const SharedText unchanged = "none";
    const SharedText rewritten = upper(line);
    EXPECT_EQ(rewritten, "A line");
    EXPECT_EQ(&upper(sameLine).str(), &rewritten.str());
    EXPECT_EQ(upper(equalLine), "A line");
    EXPECT_EQ(&upper(unchanged).str(), &unchanged.str());
    EXPECT_EQ(upper(SharedText()), "");
    EXPECT_EQ(met, (std::vector<std::string>{"a line", "a line", "none", ""}));
}

std::vector<std::string> lines(std::string text, LineEnds ends) {
    LineReader in(std::move(text), ends);
    std::vector<std::string> out;
    std::string_view line;
    while (in.next(line))
        out.emplace_back(line);
    return out;
}

TEST(Text, EndsLinesAtCrCrLfAndLoneLf) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        V any;
        V keepLf;
    };
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"a", {"a"}, {"a"}},
        {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
        {"a\nb\n", {"a", "b"}, {"a\nb\n"}},
        {"a\rb", {"a", "b"}, {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}, {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}, {"a\n\nb"}},
        {"a\r\r\n", {"a", ""}, {"a", ""}},
        {"x\n\r\ny", {"x", "", "y"}, {"x\n", "y"}},
        {"\r\n", {""}, {""}},
        {"\xEF\xBB\xBF"
         "1\r\n",
         {"1"},
         {"1"}},
        {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}, {"a\xEF\xBB\xBF"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lines(c.text, LineEnds::Any), c.any) << testing::PrintToString(c.text);
        EXPECT_EQ(lines(c.text, LineEnds::KeepLoneLf), c.keepLf) << testing::PrintToString(c.text);
    }
}

TEST(Text, WritesEveryLineWithCrLf) {
    LineWriter out;
    out.line("a");
    out.line("");
    out.add("b");
    out.end();
    EXPECT_EQ(out.take(), "a\r\n\r\nb\r\n");
}

TEST(Codec, PassesBytesThroughForUtf8AndTheCLocale) {
    for (const char *name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "US-ASCII"}) {
        const Codec codec(name);
        EXPECT_TRUE(codec.passesThrough()) << name;
        EXPECT_EQ(codec.decode("\xff\xfe\xa1\xa1"), "\xff\xfe\xa1\xa1");
        EXPECT_EQ(codec.encode("\xff\xe4\xb8\xad"), "\xff\xe4\xb8\xad");
    }
}

TEST(Codec, ConvertsAnotherCharsetAtTheFileBoundary) {
    const Codec gbk("GBK");
    ASSERT_FALSE(gbk.passesThrough());
    EXPECT_EQ(gbk.decode("a\xd6\xd0"), "a\xe4\xb8\xad"); // 中
    EXPECT_EQ(gbk.encode("a\xe4\xb8\xad"), "a\xd6\xd0");
    EXPECT_EQ(gbk.encode("\xe3\x80\x80"), "\xa1\xa1"); // ideographic space
    EXPECT_EQ(gbk.decode("\xff"
                         "a"),
              "\xff"
              "a"); // undecodable byte kept
    EXPECT_EQ(gbk.encode(gbk.decode("x\xff\xd6\xd0")), "x\xff\xd6\xd0");
    const Codec latin1("ISO-8859-1");
    EXPECT_EQ(latin1.decode("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(latin1.encode("caf\xc3\xa9"), "caf\xe9");
    EXPECT_EQ(latin1.encode("\xe2\x91\xa9"), std::nullopt); // circled ten has no Latin-1 form
    EXPECT_EQ(latin1.encode("\xe3\x80\x80"), std::nullopt); // nor the ideographic space
}

// A file decoded a piece at a time gives the text of the whole file wherever the pieces are cut:
// inside a character of two or four bytes, between a first byte and a second one that looks like
// ASCII, inside a UTF-16 mark, or before a first byte that has no second. The bytes are cut in
// three pieces in every way, empty pieces included.
TEST(Codec, AFileDecodedInPiecesIsTheWholeFile) {
    struct Case {
        const char *charset;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"GBK",
         "a\xd6\xd0\xce\xc4"
         "b",
         "a\xe4\xb8\xad\xe6\x96\x87"
         "b"},                                                     // a中文b
        {"GBK", "\x81\x40x\x81\x40", "\xe4\xb8\x82x\xe4\xb8\x82"}, // 丂 is 81 40
        {"GBK", "\xd6\xd0\xd6", "\xe4\xb8\xad\xd6"},               // cut short at the end
        {"GBK", "\xd6\x20\xd0", "\xd6\x20\xd0"},                   // no second byte
        {"GB18030",
         "\x81\x30\x81\x30"
         "a",
         "\xc2\x80"
         "a"}, // four bytes
        {"BIG5", "\xa4\xa4\xa4", "\xe4\xb8\xad\xa4"},
        {"ISO-8859-1", "caf\xe9", "caf\xc3\xa9"},
        {"UTF-8", "\xe4\xb8\xad\xe4", "\xe4\xb8\xad\xe4"},
        {"GBK", "\xff\xfe\x2d\x4e\x3c\xd8\xb5\xdf", "\xe4\xb8\xad\xf0\x9f\x8e\xb5"}, // UTF-16
        {"GBK", "\xff", "\xff"},
    };
    for (const Case &c : cases) {
        const Codec codec(c.charset);
        if (c.bytes.substr(0, 2) != "\xff\xfe")
            EXPECT_EQ(codec.decode(c.bytes), c.text) << c.charset;
        for (std::size_t first = 0; first <= c.bytes.size(); ++first) {
            for (std::size_t second = first; second <= c.bytes.size(); ++second) {
                FileTextDecoder decoder(codec);
                std::string text, waiting;
                for (const auto [from, to] : {std::pair{std::size_t{0}, first}, {first, second}}) {
                    waiting += c.bytes.substr(from, to - from);
                    waiting.erase(0, decoder.decode(waiting, text, false));
                }
                waiting += c.bytes.substr(second);
                EXPECT_EQ(decoder.decode(waiting, text, true), waiting.size());
                EXPECT_EQ(text, c.text) << c.charset << " cut at " << first << " and " << second;
            }
        }
    }
}

class TextFile : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sorvanta-text-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }
    static std::string bytes(const std::filesystem::path &p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const std::filesystem::path &p, const std::string &s) {
        std::ofstream(p, std::ios::binary) << s;
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir), {}));
    }
    std::filesystem::path dir;
};

// Text added a byte at a time, or in long runs, goes on to the file in pieces as it grows, and each
// piece is encoded on its own: the file is still what the whole text encoded at once gives,
// whatever stands at the edge of a piece, a character of two, three or four bytes, a byte of none
// or a character cut short.
TEST_F(TextFile, APieceNeverEndsInsideACharacter) {
    const Codec gb18030("GB18030");
    for (const std::string character : {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\xa0\x80\x80", "\xff",
                                        "\xe4\xb8"
                                        "a"}) {
        std::string text;
        while (text.size() < (std::size_t{5} << 19))
            text += character;
        for (const bool byteByByte : {true, false}) {
            TextFileWriter file(dir / "pieces", gb18030);
            LineWriter out(file);
            if (byteByByte) {
                for (const char &c : text)
                    out.add(std::string_view(&c, 1));
            } else {
                const std::size_t run = (std::size_t{1} << 20) + 1;
                out.add(std::string_view(text).substr(0, run));
                out.add(std::string_view(text).substr(run));
            }
            ASSERT_EQ(out.finish(), WriteResult::Ok);
            EXPECT_TRUE(bytes(dir / "pieces") == gb18030.encode(text))
                << testing::PrintToString(character) << (byteByByte ? " byte by byte" : " in runs");
        }
    }
}

TEST_F(TextFile, ReplacesTheTargetWhole) {
    const auto target = dir / "out.srt";
    put(target, "old contents that are longer");
    EXPECT_EQ(writeTextFile(target, "new\r\n", Codec()), WriteResult::Ok);
    EXPECT_EQ(bytes(target), "new\r\n");
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(readTextFile(target, Codec()), "new\r\n");
    EXPECT_EQ(writeTextFile(dir / "fresh.lrc", "x", Codec()), WriteResult::Ok);
    EXPECT_EQ(bytes(dir / "fresh.lrc"), "x");
}

TEST_F(TextFile, FailureLeavesTheOldTargetAndNoPartialFile) {
    const auto target = dir / "out.srt";
    put(target, "good");
    EXPECT_EQ(writeTextFile(target, "\xe2\x91\xa9", Codec("ISO-8859-1")),
              WriteResult::CannotEncode);
    EXPECT_EQ(bytes(target), "good");

    if (::geteuid() != 0) {
        std::filesystem::permissions(target, std::filesystem::perms::owner_read);
        EXPECT_EQ(writeTextFile(target, "x", Codec()), WriteResult::Failed);
        EXPECT_EQ(bytes(target), "good");
    }
    EXPECT_EQ(writeTextFile(dir / "missing" / "out.srt", "x", Codec()), WriteResult::Failed);
    EXPECT_EQ(writeTextFile(dir, "x", Codec()), WriteResult::Failed);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFile, KeepsTheModeAndFollowsALink) {
    const auto real = dir / "real.lrc";
    put(real, "old");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, dir / "link.lrc");
    EXPECT_EQ(writeTextFile(dir / "link.lrc", "new", Codec()), WriteResult::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lrc"));
    EXPECT_EQ(bytes(real), "new");
    struct stat st {};
    ::stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Only a regular file reads; a FIFO without a writer fails at once instead of waiting for one.
TEST_F(TextFile, ReadFailsForAnythingButARegularFile) {
    const auto fifo = dir / "fifo.lrc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path &source :
         {dir / "missing.lrc", dir, fifo, std::filesystem::path("/dev/null")})
        EXPECT_EQ(readTextFile(source, Codec()), std::nullopt) << source;
    put(dir / "real.lrc", "x");
    std::filesystem::create_symlink(dir / "real.lrc", dir / "link.lrc");
    EXPECT_EQ(readTextFile(dir / "link.lrc", Codec()), "x");
}

} // namespace
} // namespace sorvanta
