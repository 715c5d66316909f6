#include "convert/conversion_options.h"

#include "common/ini_file.h"
#include "engine/engine.h"
#include "engine/numbers.h"
#include "platform/controls.h"

#include <string>

namespace sorvanta {

namespace {

constexpr std::string_view Section = "Convert";
constexpr double MaxLastLineMs = 3600000;
constexpr const char *KeepHeader = "Keep Header Info";
constexpr const char *RemoveHeader = "Remove Header Info";
constexpr const char *KeepOffset = "Keep Offset";
constexpr const char *IgnoreOffset = "Ignore Offset";

// The caption turns to `second` when it reads `first`, and to `first` otherwise.
void toggleCaption(CheckBox &box, std::string_view first, std::string_view second) {
    box.setText(std::string(box.text() == first ? second : first));
}

// Digits, Backspace and the point pass; any other key is dropped.
void filterNumberKey(int &key) {
    if (!(key >= '0' && key <= '9') && key != '.' && key != keys::Backspace)
        key = 0;
}

// One hue of blue, a light shade where the picture is dark.
constexpr Color LinkOnDark = rgb(128, 192, 255);
constexpr Color LinkOnLight = rgb(0, 96, 192);

void loadNumber(Services &services, std::string_view key, TextBox &box) {
    const double stored = numericValue(readProfile(services, Section, key));
    if (stored != 0)
        box.setText(shortestText(stored));
}

void loadCheck(Services &services, std::string_view key, CheckBox &box) {
    if (readProfileWholeNumber(services, Section, key) == 2)
        box.setValue(0);
}

} // namespace

TakenOptions takeOptions(Engine &engine, const OptionControls &controls) {
    // Seconds to milliseconds by moving the point in the typed digits, so that 1.005 s is 1005 ms
    // (1.005 × 1000 in binary is 1004.99…); a real fraction of a millisecond is still cut off.
    // Checked before it is stored, so that a duration of any size meets the range check.
    const double lastLineMs = intFloor(numericValueShifted(controls.lastLine.text(), 3));
    const bool lastLineInRange = lastLineMs >= 0 && lastLineMs <= MaxLastLineMs;
    if (lastLineInRange)
        engine.LastLineMs = static_cast<std::int32_t>(lastLineMs);
    const std::optional<std::int16_t> frameRate =
        roundInt16(numericValue(controls.frameRate.text()));
    if (frameRate)
        engine.FrameRate = *frameRate;
    engine.KeepHeader = controls.keepHeader.value() == 1;
    engine.KeepOffset = controls.keepOffset.value() == 1;
    return {lastLineInRange, frameRate};
}

bool frameRateInRange(std::int16_t frameRate) {
    return frameRate >= 1 && frameRate <= 30;
}

void setUpOptionControls(const OptionControls &controls) {
    controls.lastLine.setToolTipText("Range 0~3600, decimal number is OK");
    controls.frameRate.setToolTipText("Range 1~30, whole number only");
    controls.lastLine.onKeyPress = filterNumberKey;
    controls.frameRate.onKeyPress = filterNumberKey;
    for (CheckBox *box : {&controls.keepHeader, &controls.keepOffset}) {
        box->setGraphical(true);
        box->setValue(1);
    }
    CheckBox &header = controls.keepHeader;
    CheckBox &offset = controls.keepOffset;
    header.onClick = [&header] { toggleCaption(header, KeepHeader, RemoveHeader); };
    offset.onClick = [&offset] { toggleCaption(offset, KeepOffset, IgnoreOffset); };
}

void loadConvertSettings(Services &services, const OptionControls &controls) {
    controls.lastLine.setText("5");
    controls.frameRate.setText("25");
    controls.keepHeader.setText(KeepHeader);
    controls.keepOffset.setText(KeepOffset);
    loadNumber(services, "Lastline", controls.lastLine);
    loadNumber(services, "Frame", controls.frameRate);
    loadCheck(services, "KeepHeader", controls.keepHeader);
    loadCheck(services, "KeepOffset", controls.keepOffset);
}

void storeConvertSettings(Services &services, const OptionControls &controls) {
    const auto checked = [](const CheckBox &box) { return box.value() == 1 ? "1" : "2"; };
    writeProfile(services, Section, "Lastline", controls.lastLine.text());
    writeProfile(services, Section, "Frame", controls.frameRate.text());
    writeProfile(services, Section, "KeepHeader", checked(controls.keepHeader));
    writeProfile(services, Section, "KeepOffset", checked(controls.keepOffset));
}

void setUpSmiOptionsLink(Label &link, Backdrop backdrop) {
    link.setAlignment(Alignment::Right);
    link.setFontUnderline(true);
    link.setForeColor(backdrop == Backdrop::Dark ? LinkOnDark : LinkOnLight);
    link.setTransparent(true);
}

} // namespace sorvanta
