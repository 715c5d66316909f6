/*
 * Acts as a second X client: its own Xlib connection and a plain window that can take the focus,
 * with XTest faking key and button events that the server routes as it would real input. Function
 * key codes become key symbols by their offset from F1, then key codes through the server's
 * current keyboard mapping. moveKey records a spare key code for a function key, and key() uses it
 * from then on. Each call ends with XSync, so the server has handled the request before the call
 * returns.
 */
#include "x11/other_program.h"

// Before Xlib, whose macros (None, Bool, Status) would rename what the test framework declares.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace sorvanta::testing {

namespace {

// F1 to F24 follow one another in both numberings.
constexpr int kF1 = 112;

// Offsets by the distance from F1, so kF1 + 8 gives XK_F1 + 8, the F9 symbol.
KeySym symbolOf(int keyCode) {
    return XK_F1 + (keyCode - kF1);
}

} // namespace

struct OtherProgram::Client {
    Display *display = nullptr;
    Window window = 0;
    // Function keys moved to another key code.
    std::map<int, KeyCode> moved;
};

OtherProgram::OtherProgram() : client_(std::make_unique<Client>()) {
    client_->display = XOpenDisplay(nullptr);
    if (!client_->display)
        throw std::runtime_error("the test's display is not open");
    Display *display = client_->display;
    // A 300×200 window at (600, 400) with no border and a white background; it stays unmapped
    // until takeFocus.
    client_->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 400, 300, 200,
                                          0, 0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, client_->window, "Another program");
    XSync(display, False);
}

OtherProgram::~OtherProgram() {
    // Closing the connection also frees the window, since the server frees a client's resources
    // when it disconnects.
    XCloseDisplay(client_->display);
}

void OtherProgram::takeFocus() {
    Display *display = client_->display;
    XMapRaised(display, client_->window);
    // Without a window manager the window is mapped once the server has the request.
    XSync(display, False);
    XSetInputFocus(display, client_->window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool OtherProgram::hasFocus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client_->display, &focus, &revert);
    return focus == client_->window;
}

void OtherProgram::key(int keyCode, bool down) {
    Display *display = client_->display;
    auto moved = client_->moved.find(keyCode);
    // A moved key takes precedence; otherwise the mapping is looked up on each call.
    const KeyCode code = moved != client_->moved.end()
                             ? moved->second
                             : XKeysymToKeycode(display, symbolOf(keyCode));
    // XKeysymToKeycode gives 0 when no key has the symbol; the assertion then returns before any
    // event is sent.
    ASSERT_NE(code, 0) << "no key gives key code " << keyCode;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
}

void OtherProgram::click(int x, int y) {
    Display *display = client_->display;
    // Screen -1 is the current screen; the pointer moves first so that the press and release land
    // at x, y.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void OtherProgram::moveKey(int keyCode) {
    Display *display = client_->display;
    const KeySym symbol = symbolOf(keyCode);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym *symbols = XGetKeyboardMapping(display, first, last - first + 1, &perCode);
    ASSERT_NE(symbols, nullptr);
    std::vector<KeySym> table(symbols, symbols + (last - first + 1) * perCode);
    XFree(symbols);

    int spare = 0;
    // Scans from the highest code down and stops at the first row that is all NoSymbol; 0 stays
    // free to mean none, since key codes start at 8 or above.
    for (int code = last; code >= first && spare == 0; --code) {
        auto row = table.begin() + (code - first) * perCode;
        if (std::all_of(row, row + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = code;
    }
    ASSERT_NE(spare, 0) << "no key code without a symbol";
    // Only changed rows are sent: the spare row gets the symbol in its first column, and other
    // rows lose it, so the symbol maps to the spare code alone.
    for (int code = first; code <= last; ++code) {
        std::vector<KeySym> row(table.begin() + (code - first) * perCode,
                                table.begin() + (code - first + 1) * perCode);
        if (code == spare)
            row.front() = symbol;
        else if (std::find(row.begin(), row.end(), symbol) != row.end())
            std::replace(row.begin(), row.end(), symbol, static_cast<KeySym>(NoSymbol));
        else
            continue;
        XChangeKeyboardMapping(display, code, perCode, row.data(), 1);
    }
    XSync(display, False);
    client_->moved[keyCode] = static_cast<KeyCode>(spare);
}

} // namespace sorvanta::testing
