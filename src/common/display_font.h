#pragma once

#include "platform/form.h"

#include <initializer_list>

namespace sorvanta {

// A line's font after the font dialog of a three-line display: the chosen name and size, and the
// chosen bold and italic where the user changed them from what the dialog opened on. A style left
// as it was keeps the line's own, so that OK without a change leaves every line as it was, also a
// current line drawn bold beside lines that are not.
Font displayLineFont(const Font &line, const Font &preset, const Font &chosen);

// The font dialog of a three-line display, with the effects offered, opened on the font of the
// current line (its name, size, bold and italic; underline and strikethrough off). The lines take
// the choice as displayLineFont gives it; Cancel leaves them as they are. Nothing is stored.
void chooseDisplayFont(Form &window, FontDialog &dialog, const Label &current,
                       std::initializer_list<Label *> lines);

} // namespace sorvanta
