/*
 * Converts between the form model's values and Qt's: twips and pixels, CR LF text and Qt's LF
 * lines, packed colours, fonts, and key, modifier and button codes. Each function stands alone and
 * keeps no state.
 */
#include "platform/qt/convert.h"

#include <QKeyEvent>

#include <cmath>

namespace sorvanta {

int pixels(int twips) {
    // Rounds to the nearest pixel rather than truncating. For example, 22 twips is 1.47 pixels and
    // gives 1, while 23 twips is 1.53 and gives 2.
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}

QString qtLines(const std::string &text) {
    QString lines = qt(text);
    // CR LF must go first. Replacing lone CRs first would turn each "\r\n" into "\n\n" and double
    // every line break.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace('\r', '\n');
    return lines;
}

std::string crlfLines(const QString &text) {
    QString lines = text;
    // Qt's paragraph separator becomes LF first, so it also comes out as CR LF below.
    lines.replace(QChar::ParagraphSeparator, '\n');
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return utf8(lines);
}

QColor qt(Color c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

Color color(const QColor &c) {
    return rgb(c.red(), c.green(), c.blue());
}

QFont qt(const Font &font, QFont base) {
    // An empty name or a size of 0 or less keeps the base font's family or size. Bold, italic,
    // underline and strikeout always overwrite the base.
    if (!font.name.empty())
        base.setFamily(qt(font.name));
    if (font.size > 0)
        base.setPointSizeF(font.size);
    base.setBold(font.bold);
    base.setItalic(font.italic);
    base.setUnderline(font.underline);
    base.setStrikeOut(font.strikethrough);
    return base;
}

Font font(const QFont &f) {
    return Font{.name = utf8(f.family()),
                .size = f.pointSizeF(),
                .bold = f.bold(),
                .italic = f.italic(),
                .underline = f.underline(),
                .strikethrough = f.strikeOut()};
}

int keyCode(const QKeyEvent &event) {
    const int key = event.key();
    // Qt's codes for the letters and the digits equal their uppercase ASCII codes, so they pass
    // through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // The function keys are numbered in a row from F1, with F9 landing on keys::F9. F1 gives
    // keys::F9 - 8, and F24 gives keys::F9 + 15.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return keys::F9 - 8 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return keys::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return keys::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return keys::Enter;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return keys::Escape;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        // Keys not listed give 0, which means no key code.
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    // Shift is 1, Ctrl is 2 and Alt is 4. For example, Ctrl+Shift gives 3.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int mouseButtons(Qt::MouseButtons buttons) {
    // Left is 1, right is 2 and middle is 4. For example, left and right held together give 3.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int typedCharacter(const QKeyEvent &event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter types a line feed, and plain Enter types a carriage return.
        return event.modifiers() & Qt::ControlModifier ? keys::LineFeed : keys::Enter;
    case Qt::Key_Backspace:
        return keys::Backspace;
    case Qt::Key_Escape:
        return keys::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab types no character here.
        return 0;
    default:
        break;
    }
    const QList<uint> characters = event.text().toUcs4();
    // Text of several code points, no text at all, or DEL types nothing.
    if (characters.size() != 1 || characters.front() == 0x7F)
        return 0;
    return static_cast<int>(characters.front());
}

} // namespace sorvanta
