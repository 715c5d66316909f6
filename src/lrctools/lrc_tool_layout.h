// The look that the LRC tool windows share.
#pragma once

#include "platform/form.h"

#include <initializer_list>

namespace sorvanta {

// A fixed window with the tools' background picture, centred on its owner.
void setUpToolWindow(Form &window, int width, int height);
// The title label: Arial, large, white, centred.
void setUpTitle(Label &title);
// White text over the background picture.
void setUpLabels(std::initializer_list<Label *> labels);
// A check box drawn as a push button, white.
void setUpOptionButton(CheckBox &box);

} // namespace sorvanta
