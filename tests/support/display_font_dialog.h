#pragma once

// The font dialog of a three-line display, as each window with one must offer it: it opens on the
// name and size of the current line alone, OK gives all three lines the chosen name, size, bold and
// italic (not underline), and Cancel changes nothing.

#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace sorvanta {

inline void PrintTo(const Font &font, std::ostream *out) {
    *out << '"' << font.name << "\" " << font.size << (font.bold ? " bold" : "")
         << (font.italic ? " italic" : "") << (font.underline ? " underline" : "")
         << (font.strikethrough ? " strikethrough" : "");
}

} // namespace sorvanta

namespace sorvanta::testing {

// Rounds of the dialog, each on what the one before left, from the window's own fonts on.
inline void expectDisplayFontDialog(TestApp &app, Button &fontButton, Label &previous,
                                    Label &current, Label &next) {
    const std::vector<Label *> lines = {&previous, &current, &next};
    const Font design = current.font();
    const Font plain{.name = design.name, .size = design.size};
    const Font boldItalic{.name = "DejaVu Serif", .size = 30, .bold = true, .italic = true};
    const Font serif{.name = "DejaVu Serif", .size = 30};
    struct Round {
        const char *what;
        std::optional<Font> answer; // none: Cancel
        Font preset;
        std::optional<Font> lines; // what all three show after; none: each as it was
    };
    const Round rounds[] = {
        {"Cancel on the window's own fonts", std::nullopt, plain, std::nullopt},
        {"OK without a change: every line plain in the current line's name and size", plain, plain,
         plain},
        {"bold, italic and underline chosen: every line bold and italic, none underlined",
         Font{.name = "DejaVu Serif", .size = 30, .bold = true, .italic = true, .underline = true},
         plain, boldItalic},
        {"opened on the name and size alone, and plain chosen: every line plain", serif, serif,
         serif},
        {"bold chosen again: every line bold in one round",
         Font{.name = "DejaVu Serif", .size = 30, .bold = true}, serif,
         Font{.name = "DejaVu Serif", .size = 30, .bold = true}},
        {"Cancel after a choice", std::nullopt, serif, std::nullopt},
    };
    for (const Round &round : rounds) {
        SCOPED_TRACE(round.what);
        std::vector<Font> before;
        for (const Label *line : lines)
            before.push_back(line->font());
        app.expectFont(round.answer).preset(round.preset);
        fontButton.click();
        app.verify();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->font(), round.lines.value_or(before[i])) << "line " << i + 1;
    }
}

} // namespace sorvanta::testing
