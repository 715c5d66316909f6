// Text imported into a maker's list from a UTF-16 file, as Windows tools write lyrics.
#include "makers/frm_lrc_1.h"
#include "makers/frm_srt_1.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

using testing::utf16Bytes;

using testing::TestApp;
using testing::writeBytes;
using Lines = std::vector<std::string>;

// One maker: a name for the trace, the main-window button that opens it and a lookup of its step-1
// editor.
struct ImportCase {
    const char *name;
    Button FrmMain::*maker;
    LineListEditor *(*editor)(TestApp &);
};

TEST(Utf16Import, EachLineOfTheFileBecomesAnItem) {
    const ImportCase cases[] = {
        {"LrcMaker", &FrmMain::CmdLrcMode1,
         [](TestApp &app) -> LineListEditor * { return app.find<FrmLrc_1>(); }},
        {"SrtMaker", &FrmMain::CmdSrtMode1,
         [](TestApp &app) -> LineListEditor * { return app.find<FrmSrt_1>(); }},
    };
    for (const ImportCase &c : cases)
        for (const bool bigEndian : {false, true}) {
            // Each maker is tried with both byte orders, each in a fresh TestApp, so no resume
            // file or loaded form carries over.
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " big-endian" : " little-endian"));
            TestApp app;
            writeBytes(app.path("help.chm"), "");
            const std::string lyrics = app.path("lyrics.txt");
            // The text holds an empty line and ends without a line break; both still become items.
            writeBytes(lyrics, utf16Bytes(u"first line\r\n\u6B4C\u8BCD\r\n\r\nlast", bigEndian));
            (app.show<FrmMain>().*c.maker).click();
            LineListEditor &w = *c.editor(app);
            app.expectOpen(lyrics);
            // The queued dialog returns the UTF-16 file, and its four lines replace the empty
            // list.
            w.CmdOpen.click();
            EXPECT_EQ(w.ListLrc.items(),
                      (Lines{"first line", "\xE6\xAD\x8C\xE8\xAF\x8D", "", "last"}));
        }
}

} // namespace
} // namespace sorvanta
