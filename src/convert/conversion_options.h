// The conversion options that both conversion windows show, take at Start and keep in the
// section Convert of the settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvanta {

class CheckBox;
class Engine;
class Services;
class TextBox;

struct OptionControls {
    TextBox &lastLine;  // seconds the last line lasts, decimals allowed
    TextBox &frameRate; // frames per second of SRT counted in frames
    CheckBox &keepHeader;
    CheckBox &keepOffset;
};

// What Start took from the option boxes.
struct TakenOptions {
    bool lastLineInRange;                  // 0 to 3600 seconds, stored as LastLineMs
    std::optional<std::int16_t> frameRate; // the box rounded to a whole number, when it fits
};

// Sets the engine's options from the controls. LastLineMs is stored only when it lies in its
// range, FrameRate only when the rounded value fits in 16 bits.
TakenOptions takeOptions(Engine &engine, const OptionControls &controls);
bool frameRateInRange(std::int16_t frameRate);

// Reads the section Convert into the controls; a stored 0 or nothing leaves a box as it is, and a
// stored 2 unchecks a check box (which raises its Click).
void loadConvertSettings(Services &services, const OptionControls &controls);
// Stores the four controls; a blank box stores nothing, so the earlier value stays.
void storeConvertSettings(Services &services, const OptionControls &controls);

// A check box's caption turns to `second` when it reads `first`, and to `first` otherwise.
void toggleCaption(CheckBox &box, std::string_view first, std::string_view second);

// Key filter of the number boxes: digits, Backspace and the point pass; any other key is dropped.
void filterNumberKey(int &key);

} // namespace sorvanta
