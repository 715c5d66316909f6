#pragma once

// The font dialog of a three-line display, as each window with one must offer it: it opens on the
// name and size of the current line, with the bold and italic that OK left it with last in that
// window (neither in a window just opened), OK gives all three lines the chosen name, size, bold
// and italic (not underline), and Cancel changes nothing.

#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <functional>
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

// Rounds of the dialog in a window with one (its button CmdFont, its lines Label1 to Label3), each
// on what the one before left, from the window's own fonts on; then `reopen` closes the window and
// opens it anew, and its dialog opens plain again.
template <class Window>
void expectDisplayFontDialog(TestApp &app, Window &window,
                             const std::function<Window &()> &reopen) {
    const Font design = window.Label2.font();
    const Font plain{.name = design.name, .size = design.size};
    const Font boldItalic{.name = "DejaVu Serif", .size = 30, .bold = true, .italic = true};
    const Font smaller{.name = "DejaVu Serif", .size = 20, .bold = true, .italic = true};
    const Font smallerPlain{.name = "DejaVu Serif", .size = 20};
    const Font smallerBold{.name = "DejaVu Serif", .size = 20, .bold = true};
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
        {"opened on the bold and italic chosen, only the size changed: every line stays so",
         smaller, boldItalic, smaller},
        {"Cancel keeps the dialog's bold and italic", std::nullopt, smaller, std::nullopt},
        {"plain chosen: every line plain in one round", smallerPlain, smaller, smallerPlain},
        {"opened plain, bold chosen: every line bold in one round", smallerBold, smallerPlain,
         smallerBold},
        {"Cancel after a choice", std::nullopt, smallerBold, std::nullopt},
    };
    Window *w = &window;
    for (const Round &round : rounds) {
        SCOPED_TRACE(round.what);
        const std::vector<Label *> lines = {&w->Label1, &w->Label2, &w->Label3};
        std::vector<Font> before;
        for (const Label *line : lines)
            before.push_back(line->font());
        app.expectFont(round.answer).preset(round.preset);
        w->CmdFont.click();
        app.verify();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->font(), round.lines.value_or(before[i])) << "line " << i + 1;
    }

    SCOPED_TRACE("the window opened anew");
    w = &reopen();
    app.expectFont(std::nullopt).preset(plain);
    w->CmdFont.click();
    app.verify();
    EXPECT_EQ(w->Label2.font(), design);
}

} // namespace sorvanta::testing
