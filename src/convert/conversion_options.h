// The conversion options that both conversion windows show, take at Start and keep in the
// section Convert of the settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvanta {

class CheckBox;
class Engine;
class Label;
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

// The controls as designed: their tool tips, the key filter of the number boxes, and both buttons
// drawn as push buttons and checked, each click swapping the caption. Called by the constructor.
void setUpOptionControls(const OptionControls &controls);

// What lies behind a label that shows no background of its own.
enum class Backdrop { Dark, Light };

// The "SMI Options" link at the right end of the options' heading, drawn alike in both windows:
// underlined, right-aligned, in the link blue, a lighter shade of it on a dark picture.
void setUpSmiOptionsLink(Label &link, Backdrop backdrop);

// Shows the texts and captions of a window just loaded, then reads the section Convert into the
// controls; a stored 0 or nothing leaves a box as it is, and a stored 2 unchecks a check box (whose
// Click swaps its caption).
void loadConvertSettings(Services &services, const OptionControls &controls);
// Stores the four controls; a blank box stores nothing, so the earlier value stays.
void storeConvertSettings(Services &services, const OptionControls &controls);

} // namespace sorvanta
