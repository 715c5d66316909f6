#pragma once

#include "platform/form.h"

#include <initializer_list>

namespace sorvanta {

// The font dialog of a three-line display, with the effects offered, opened on the name and size
// of the current line, underline and strikethrough off, and on the bold and italic that the dialog
// was last left with by OK in this window (neither, the first time). OK gives every line the
// chosen name, size, bold and italic, so that one round makes all three lines bold or all plain;
// each line keeps its own underline, strikethrough and colour. Cancel leaves the lines, and the
// dialog's bold and italic, as they are. Nothing is stored.
void chooseDisplayFont(Form &window, FontDialog &dialog, const Label &current,
                       std::initializer_list<Label *> lines);

} // namespace sorvanta
