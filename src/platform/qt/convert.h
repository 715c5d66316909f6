#pragma once

#include "platform/types.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

class QKeyEvent;

namespace sorvanta {

// Geometry of the form model is in twips, 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;
int pixels(int twips);
inline int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

inline QString qt(const std::string &text) {
    return QString::fromStdString(text);
}
inline std::string utf8(const QString &text) {
    return text.toStdString();
}
// A text whose lines end in CR LF (or CR, or LF) as Qt shows it, with LF alone.
QString qtLines(const std::string &text);
// Back from Qt: every line ends in CR LF.
std::string crlfLines(const QString &text);

QColor qt(Color color);
Color color(const QColor &color);
// The font on top of the widget's own: the face only when one is named.
QFont qt(const Font &font, QFont base);
Font font(const QFont &font);

// Key codes as the key events of the form model give them, and the Shift, Ctrl, Alt bits.
int keyCode(const QKeyEvent &event);
int shiftState(Qt::KeyboardModifiers modifiers);
int mouseButtons(Qt::MouseButtons buttons);
// The character a key types, as KeyPress hears it; 0 when it types none.
int typedCharacter(const QKeyEvent &event);

} // namespace sorvanta
