/*
 * Checks that qtNameFilter turns a filter of alternating description and pattern fields, split by
 * "|", into a Qt name filter, one case per row.
 */
#include "platform/qt/file_filter.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

TEST(QtNameFilter, ConvertsDescriptionPatternPairs) {
    struct Case {
        const char *filter;
        const char *expected;
    };
    // Each pair becomes "description (patterns)", with ";" as a space and "*.*" as "*", and pairs
    // are joined by ";;". An empty description takes the patterns, and pairs without patterns are
    // dropped.
    const Case cases[] = {
        {"", ""},
        {"LRC Lyrics Files (*.lrc)|*.lrc", "LRC Lyrics Files (*.lrc) (*.lrc)"},
        {"All Audio File (*.*)|*.*", "All Audio File (*.*) (*)"},
        {"All (*.srt, *.ssa)|*.srt;*.ssa|SRT Subtitle Files (*.srt)|*.srt",
         "All (*.srt, *.ssa) (*.srt *.ssa);;SRT Subtitle Files (*.srt) (*.srt)"},
        {"LRC Lyrics Files(*.lrc)|*.lrc", "LRC Lyrics Files(*.lrc) (*.lrc)"},
        // Blanks around patterns, an empty pattern, a pair without patterns, a lone description.
        {"Text| *.txt ; ;*.log|Nothing||Tail", "Text (*.txt *.log)"},
        {"|*.tkv", "*.tkv (*.tkv)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qtNameFilter(c.filter).toStdString(), c.expected);
    }
}

} // namespace
} // namespace sorvanta
