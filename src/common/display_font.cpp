/*
 * Opens the font dialog on the current line's name and size and, on OK, copies the chosen name,
 * size, bold and italic into every listed line.
 */
#include "common/display_font.h"

namespace sorvanta {

void chooseDisplayFont(Form &window, FontDialog &dialog, const Label &current,
                       std::initializer_list<Label *> lines) {
    dialog.effects = true;
    dialog.font.name = current.font().name;
    dialog.font.size = current.font().size;
    dialog.font.underline = false;
    dialog.font.strikethrough = false;
    const std::optional<Font> chosen = window.chooseFont(dialog);
    if (!chosen)
        return;
    for (Label *line : lines) {
        // Starting from each line's own font keeps its other attributes.
        Font font = line->font();
        font.name = chosen->name;
        font.size = chosen->size;
        font.bold = chosen->bold;
        font.italic = chosen->italic;
        line->setFont(font);
    }
}

} // namespace sorvanta
