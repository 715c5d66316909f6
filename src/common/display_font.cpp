#include "common/display_font.h"

namespace sorvanta {

Font displayLineFont(const Font &line, const Font &preset, const Font &chosen) {
    Font font = line;
    font.name = chosen.name;
    font.size = chosen.size;
    if (chosen.bold != preset.bold)
        font.bold = chosen.bold;
    if (chosen.italic != preset.italic)
        font.italic = chosen.italic;
    return font;
}

void chooseDisplayFont(Form &window, FontDialog &dialog, const Label &current,
                       std::initializer_list<Label *> lines) {
    const Font &shown = current.font();
    dialog.effects = true;
    dialog.font = {
        .name = shown.name, .size = shown.size, .bold = shown.bold, .italic = shown.italic};
    const std::optional<Font> chosen = window.chooseFont(dialog);
    if (!chosen)
        return;
    for (Label *line : lines)
        line->setFont(displayLineFont(line->font(), dialog.font, *chosen));
}

} // namespace sorvanta
