// The lyrics display on files made to stress it: UTF-16 files and many tags on one long line.
#include "display/frm_lrc_show.h"
#include "display/lyrics_file.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::utf16Bytes;

using testing::HeadlessTest;
using testing::writeBytes;

class HostileLyricsTest : public HeadlessTest {};

// Opened from the window, as a user opens a file that a Windows tool wrote.
TEST_F(HostileLyricsTest, AUtf16FileOpensWithItsLines) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string path = app.path(bigEndian ? "be.lrc" : "le.lrc");
        writeBytes(path, utf16Bytes(u"[offset:500]\r\n[00:02.00]\u6B4C\r\n[00:01.00]first\r\n",
                                    bigEndian));
        writeBytes(app.path("help.chm"), "");
        app.show<FrmMain>().CmdLrcShow.click();
        FrmLrcShow &w = *app.find<FrmLrcShow>();
        app.expectOpen(path);
        w.CmdOpenLrc.click();
        EXPECT_EQ(w.Label3.text(), "first");
        EXPECT_TRUE(w.CmdStart.enabled());
        const std::optional<std::vector<LyricLine>> lines = readLyricsFile(app, path);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 2u);
        EXPECT_DOUBLE_EQ((*lines)[0].time, 1.5);
        EXPECT_EQ((*lines)[1].text, "\xE6\xAD\x8C");
        w.unload();
    }
}

// As many tags as the display holds, in front of one long text.
TEST_F(HostileLyricsTest, EveryTagOfALongLineShowsTheWholeText) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += i % 3 == 0 ? "\xE6\xAD\x8C" : "la";
    std::string line;
    for (int i = 0; i < MaxLyricLines; ++i)
        line += "[" + std::string(i / 6000 < 10 ? "0" : "") + std::to_string(i / 6000) + ":" +
                (i / 100 % 60 < 10 ? "0" : "") + std::to_string(i / 100 % 60) + "." +
                (i % 100 < 10 ? "0" : "") + std::to_string(i % 100) + "]";
    const std::string path = app.path("long.lrc");
    writeBytes(path, line + text + "\r\n");
    const std::optional<std::vector<LyricLine>> lines = readLyricsFile(app, path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), static_cast<std::size_t>(MaxLyricLines));
    for (int i = 0; i < MaxLyricLines; ++i)
        ASSERT_TRUE((*lines)[static_cast<std::size_t>(i)].text == text) << "line " << i + 1;
    EXPECT_DOUBLE_EQ(lines->back().time, 49.97);

    writeBytes(path, line + "[00:59.00]" + text + "\r\n");
    EXPECT_FALSE(readLyricsFile(app, path));
}

} // namespace
} // namespace sorvanta
