/*
 * Sets the shared look of the LRC tool windows: a fixed dialog frame centred on its owner with a
 * background picture, plus white, transparent text and white push-button option boxes over it.
 */
#include "lrctools/lrc_tool_layout.h"

namespace sorvanta {

namespace {

// The one colour used for titles, labels and option boxes.
constexpr Color White = rgb(255, 255, 255);

} // namespace

void setUpToolWindow(Form &window, int width, int height) {
    window.setBorderStyle(BorderStyle::FixedDialog);
    window.setMinMaxButtons(false, false);
    window.setStartPosition(StartPosition::CenterOwner);
    window.setPicture("tool.png");
    window.move(0, 0, width, height);
}

void setUpTitle(Label &title) {
    title.setFontName("Arial");
    title.setFontSize(15);
    title.setFontBold(true);
    title.setAlignment(Alignment::Center);
    title.setForeColor(White);
    title.setTransparent(true);
}

void setUpLabels(std::initializer_list<Label *> labels) {
    for (Label *label : labels) {
        label->setForeColor(White);
        label->setTransparent(true);
    }
}

void setUpOptionButton(CheckBox &box) {
    box.setGraphical(true);
    box.setBackColor(White);
}

} // namespace sorvanta
