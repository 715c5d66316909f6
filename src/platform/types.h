#pragma once

#include <cstdint>
#include <string>

namespace sorvanta {

// The title of every message box and input box that has none of its own.
inline constexpr const char *kProgramTitle = "Sorvanta";

// A colour as red + green * 256 + blue * 65536, the form the windows store and compute with.
using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue) {
    return static_cast<Color>(red & 0xFF) | static_cast<Color>(green & 0xFF) << 8 |
           static_cast<Color>(blue & 0xFF) << 16;
}
constexpr int redOf(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Color c) {
    return static_cast<int>(c >> 8 & 0xFF);
}
constexpr int blueOf(Color c) {
    return static_cast<int>(c >> 16 & 0xFF);
}

// A day of the calendar, as the local clock gives it.
struct Date {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    bool operator==(const Date &) const = default;
};

// The backend's own colour for the kind of control (button face, window text, ...).
inline constexpr Color kDefaultColor = 0x80000000u;
constexpr bool isDefaultColor(Color c) {
    return c == kDefaultColor;
}

// An empty name means the backend's default face.
struct Font {
    std::string name;
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const Font &) const = default;
};

// Key codes of keyDown and of the key-state service.
namespace keys {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int LineFeed = 10; // the character that Ctrl+Enter types
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int F9 = 120;
inline constexpr int F10 = 121;
} // namespace keys

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

enum class Alignment { Left, Right, Center };
enum class BorderStyle {
    None,
    FixedSingle,
    Sizable,
    FixedDialog,
    FixedToolWindow,
    SizableToolWindow
};
// Where a window first opens: where its geometry says, centred over the active window or on the
// screen, or beside the active window and wholly on the screen. A window beside its owner opens
// beside it each time it shows. Where neither side of the owner has room, it lies over the owner's
// edge (BesideOwner), or the owner moves over to make room while the window is up and goes back
// when it goes, unless the user moved it meanwhile (BesideOwnerMakingRoom).
enum class StartPosition { Manual, CenterOwner, CenterScreen, BesideOwner, BesideOwnerMakingRoom };
enum class WindowState { Normal, Minimized, Maximized };
enum class MultiSelect { None, Simple, Extended };
enum class ShowMode { Modeless, Modal };

enum class ControlKind {
    Button,
    Label,
    TextBox,
    CheckBox,
    OptionButton,
    ListBox,
    ProgressBar,
    Timer,
    Image,
    Line,
    Frame,
    MediaPlayer,
};

// What changed, as a view hears it. The view reads the new state from the form or control.
enum class Property {
    Text,    // caption or text
    Enabled, // also a timer's running state
    Visible,
    Geometry, // left, top, width, height; a line's ends
    Font,
    ForeColor,
    BackColor,
    ToolTip,
    Alignment,
    Style, // kind-specific look: multi-line, locked, scroll bar, graphical, stretch, transparent,
           // show controls; a form's border, buttons, task bar and start position
    Focus, // the control asked for the focus
    Value, // check box, option button, progress bar
    Range, // progress bar minimum and maximum
    Selection, // text box caret and selection
    Items,     // list box items
    ListIndex, // list box current item and selected items
    Picture,
    Interval, // timer
    Container,
    WindowState,
    Topmost,
    Busy, // the hourglass over a form
};

} // namespace sorvanta
