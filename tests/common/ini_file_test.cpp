/*
 * Exercises the profile file user.ini in each test's own app folder. readProfile matches section
 * and key names without regard to case, trims blanks and NULs, and cuts at 255 characters.
 * writeProfile creates, replaces in place or appends, and refuses blank parts or line breaks.
 * readProfileWholeNumber keeps to sixteen bits, and programFilePath joins a folder and a name. The
 * cases rewrite or delete the file between passes.
 */
#include "common/ini_file.h"

#include "support/headless_app.h"

#include <gmock/gmock.h>

namespace sorvanta {
namespace {

using testing::readBytes;
using testing::TestApp;
using testing::writeBytes;

class IniFile : public ::testing::Test {
protected:
    std::string ini() const { return app.path("user.ini"); }
    void store(const std::string &content) { writeBytes(ini(), content); }

    TestApp app;
};

// Builds long values. In the cut case each repetition of the two-byte piece counts as one
// character, so 300 repetitions read back as 255 of them, which is 510 bytes.
std::string repeated(const std::string &s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// A missing file is an empty optional. Every miss, whether of file, section or key, reads as the
// empty string.
struct ReadCase {
    const char *what;
    std::optional<std::string> file;
    const char *section;
    const char *key;
    std::string expected;
};

TEST_F(IniFile, ReadsTheStoredValue) {
    // One slash and 126 letters make 127 characters, short of the 255 cut, so the path reads back
    // whole.
    const std::string path127 = "/" + std::string(126, 'p');
    // The NUL case builds its string with an explicit length of 14, so the two NULs stay in the
    // stored file instead of ending the literal there.
    const ReadCase cases[] = {
        {"no file", std::nullopt, "Convert", "Lastline", ""},
        {"the value", "[Convert]\r\nLastline=12\r\n", "Convert", "Lastline", "12"},
        {"no such section", "[Convert]\r\nLastline=12\r\n", "Music", "Lastline", ""},
        {"no such key", "[Convert]\r\nLastline=12\r\n", "Convert", "Frame", ""},
        {"key of another section", "[A]\r\nk=1\r\n[B]\r\nx=2\r\n", "B", "k", ""},
        {"names without case", "[OutPut]\r\nPATH=/music/\r\n", "Output", "Path", "/music/"},
        {"first of two sections", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k", "1"},
        {"blanks around dropped", "[OutPut]\r\n Opt = \t 1 \r\n", "OutPut", "Opt", "1"},
        {"quotes kept", "[Music]\r\nFile=\"/a b.mp3\"\r\n", "Music", "File", "\"/a b.mp3\""},
        {"LF-only lines", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"an equals sign in the value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"blank key, the file is not read", "[A]\r\n  =x\r\n", "A", "  ", ""},
        {"cut at 255", "[A]\r\nk=" + std::string(300, 'x'), "A", "k", std::string(255, 'x')},
        {"cut at 255 characters", "[A]\r\nk=" + repeated("\xC3\xA9", 300), "A", "k",
         repeated("\xC3\xA9", 255)},
        {"a path of 127 characters whole", "[A]\r\nk=" + path127, "A", "k", path127},
        {"NULs dropped before the blanks", std::string("[A]\r\nk= 7 \0\0\r\n", 14), "A", "k", "7"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Removed on every pass, so that a case with no file does not read the one that the case
        // before stored.
        std::filesystem::remove(ini());
        if (c.file)
            store(*c.file);
        EXPECT_EQ(readProfile(app, c.section, c.key), c.expected);
    }
}

TEST_F(IniFile, WritesCreateReplaceInPlaceAndAppend) {
    EXPECT_TRUE(writeProfile(app, "OutPut", "Opt", " 2"));
    EXPECT_EQ(readBytes(ini()), "[OutPut]\r\nOpt= 2\r\n");

    EXPECT_TRUE(writeProfile(app, "Output", "Path", "/home/u/out/"));
    EXPECT_TRUE(writeProfile(app, "ClipOut", "Opt", " 1"));
    // Names match without case: this write lands in [OutPut], keeps the section's stored spelling,
    // and replaces the Opt line in place with the key spelled as given here.
    EXPECT_TRUE(writeProfile(app, "OUTPUT", "opt", " 1"));
    EXPECT_EQ(readBytes(ini()),
              "[OutPut]\r\nopt= 1\r\nPath=/home/u/out/\r\n[ClipOut]\r\nOpt= 1\r\n");
    EXPECT_EQ(readProfile(app, "OutPut", "Opt"), "1");
    EXPECT_EQ(readProfileWholeNumber(app, "OutPut", "Opt"), 1);
}

TEST_F(IniFile, NewKeyGoesAfterTheLastLineOfItsSection) {
    store("; settings\r\n[A]\r\nk=1\r\n\r\n[B]\r\nx=2\r\n");
    // The new key goes right after k=1, ahead of the blank line that separates the sections.
    EXPECT_TRUE(writeProfile(app, "A", "m", "3"));
    EXPECT_EQ(readBytes(ini()), "; settings\r\n[A]\r\nk=1\r\nm=3\r\n\r\n[B]\r\nx=2\r\n");
}

// A file saved by an editor that puts a byte-order mark in front: a write keeps the mark, so that
// what the file means stays as it was. With two marks the first section line is none, and dropping
// one would bring that section and its keys into effect.
TEST_F(IniFile, WriteKeepsTheByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char *what;
        std::string file;
        std::string written;
    } cases[] = {
        {"one mark", bom + "[Convert]\r\nLastline=7\r\n",
         bom + "[Convert]\r\nLastline=7\r\n[Music]\r\nFile=a.mp3\r\n"},
        {"two marks", bom + bom + "[Convert]\nLastline=7\n",
         bom + bom + "[Convert]\r\nLastline=7\r\n[Music]\r\nFile=a.mp3\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        store(c.file);
        const std::string lastLine = readProfile(app, "Convert", "Lastline");
        EXPECT_TRUE(writeProfile(app, "Music", "File", "a.mp3"));
        // The rewrite ends every line with CR LF, also where the stored file had LF only.
        EXPECT_EQ(readBytes(ini()), c.written);
        // Lastline was read before the write; whatever it was, keeping the marks leaves it the
        // same.
        EXPECT_EQ(readProfile(app, "Convert", "Lastline"), lastLine);
    }
}

TEST_F(IniFile, RefusesBlankPartsAndLineBreaksLeavingTheFileAlone) {
    const std::string before = "[Convert]\r\nLastline=5\r\n";
    store(before);
    struct Case {
        const char *section;
        const char *key;
        const char *value;
    };
    // Blank or whitespace-only sections, keys or values, and any CR or LF in any part, are
    // refused. The value that holds CR LF and a section line is refused whole, and the bytes stay
    // as they were.
    const Case refused[] = {
        {"", "Lastline", "7"},          {"  ", "Lastline", "7"},
        {"Convert", " ", "7"},          {"Convert", "Lastline", ""},
        {"Convert", "Lastline", "   "}, {"Convert", "Lastline", "7\r\n[Evil]\r\nk=v"},
        {"Convert", "Last\nline", "7"}, {"Con\rvert", "Lastline", "7"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(writeProfile(app, c.section, c.key, c.value));
        EXPECT_EQ(readBytes(ini()), before);
    }
}

TEST_F(IniFile, WholeNumbersOutsideSixteenBitsReadAsZero) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A leading number is taken
    // before other characters, so 12: gives 12. 1e9 reads as 0, like the values outside
    // -32768..32767.
    const std::pair<const char *, int> cases[] = {
        {"2", 2},           {" 2", 2},        {"2.5", 2},   {"3.5", 4},    {"abc", 0}, {"12:", 12},
        {"-32768", -32768}, {"32767", 32767}, {"32768", 0}, {"-32769", 0}, {"1e9", 0},
    };
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        store(std::string("[Convert]\r\nKeepHeader=") + stored + "\r\n");
        EXPECT_EQ(readProfileWholeNumber(app, "Convert", "KeepHeader"), expected);
    }
    std::filesystem::remove(ini());
    EXPECT_EQ(readProfileWholeNumber(app, "Convert", "KeepHeader"), 0);
}

TEST(ProgramFilePath, AddsASeparatorUnlessTheFolderEndsInOne) {
    const std::tuple<const char *, const char *> cases[] = {
        {"/", "/user.ini"},
        {"/A", "/A/user.ini"},
        {"/opt/Tools", "/opt/Tools/user.ini"},
        {"/opt/Tools/", "/opt/Tools/user.ini"},
    };
    // A folder that already ends in a slash, the root included, gets no second one.
    for (auto [folder, path] : cases)
        EXPECT_EQ(programFilePath(folder, "user.ini"), path) << folder;
}

TEST(ProgramFilePath, NamesFilesOfTheProgramsFolder) {
    TestApp app;
    app.setProgramFolder("/");
    EXPECT_EQ(programFilePath(app, "help.chm"), "/help.chm");
}

} // namespace
} // namespace sorvanta
