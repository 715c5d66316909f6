/*
 * Checks that writeTXT ends every entry text with CRLF and writes Song and Singer lines only when
 * KeepHeader is set and the value is non-empty; a written backslash-n becomes a space while a real
 * line feed stays.
 */
#include "engine_files.h"

namespace sorvanta {
namespace {

class Txt : public EngineFiles {};

TEST_F(Txt, WritesHeaderLinesAndTexts) {
    struct Case {
        bool keepHeader;
        std::string title, artist;
        std::vector<std::string> texts;
        std::string want;
    };
    const std::vector<Case> cases = {
        {true, "Song A", "Singer B", {"x"}, "Song:Song A\r\nSinger:Singer B\r\nx\r\n"},
        {true, "", "Singer B", {}, "Singer:Singer B\r\n"},
        {false, "Song A", "Singer B", {"b", "a"}, "b\r\na\r\n"},
        {false, "", "", {"", "one\\ntwo", "a\nb"}, "\r\none two\r\na\nb\r\n"},
        {false, "Song A", "", {}, ""},
    };
    for (const auto &c : cases) {
        engine.KeepHeader = c.keepHeader;
        engine.Title = c.title;
        engine.Artist = c.artist;
        engine.LineCount = static_cast<std::int16_t>(c.texts.size());
        // Entries fill from index 1; older cases' entries stay, so an empty case shows LineCount
        // alone bounds the output.
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            engine.Entries[i + 1].Text = c.texts[i];
        engine.writeTXT(dir / "out.txt");
        EXPECT_EQ(bytes(dir / "out.txt"), c.want);
    }
    // No case may report anything.
    EXPECT_TRUE(reported.empty());
}

} // namespace
} // namespace sorvanta
