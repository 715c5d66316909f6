#pragma once

#include <functional>

namespace sorvanta {

// How a label that must show its whole text draws it: at which point size, and whether on one
// line or wrapped within the label's width.
struct TextFit {
    double size = 0;
    bool wrap = false;
    bool operator==(const TextFit &) const = default;
};

// The smallest share of its own size that a line is shrunk to before it wraps: smaller than that
// a line on its own is harder to read than one wrapped in two.
inline constexpr double kSmallestShareOnOneLine = 0.6;

// The text at the size given while it fits on one line; else the largest size down to
// kSmallestShareOnOneLine of it at which it fits on one line; else wrapped at that smallest share;
// else wrapped at the largest smaller size at which it fits, never drawn beyond the label. `fits`
// tells whether the text laid out at a size, on one line or wrapped, lies within the label; it is
// taken to fit at any size below one that fits. A text that fits at no size above `smallest` is
// drawn wrapped at `smallest`.
TextFit fitText(double size, const std::function<bool(double size, bool wrap)> &fits,
                double smallest = 1);

} // namespace sorvanta
