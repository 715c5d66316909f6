#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace sorvanta {

// The keyboard of the X server that the program shows on, whichever client's window has the
// focus, another program's too: whether a function key is down at this moment, and each press and
// release of one as it happens (the input extension's raw key events, which the server sends
// whatever window has the focus or takes the keys, a video output's own window too). Keys are
// found by their symbols in the server's keyboard mapping, read again once the mapping changes.
// It hears the server's events once installed as a native event filter.
class X11Keyboard : public QAbstractNativeEventFilter {
public:
    // The keyboard of Qt's own X11 connection; null when the program does not run on X11 (a
    // Wayland session, off screen).
    static std::unique_ptr<X11Keyboard> ofApplication();

    explicit X11Keyboard(xcb_connection_t *connection);

    // Whether the function key (keys::F9, keys::F10, F1 to F24 as in platform/types.h) is down at
    // this moment on any key that the mapping gives it; false for other keys and when the server
    // does not answer.
    bool isDown(int keyCode);
    // Whether onKey hears every press and release: false on a server without raw key events.
    bool hearsKeys() const { return inputExtension_ != 0; }
    // Each press (true) and release (false) of a function key, by the key codes of isDown.
    std::function<void(int keyCode, bool down)> onKey;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void readMapping();
    // The function key that the server's key code gives; 0 for none.
    int functionKeyOf(int serverKeyCode);

    xcb_connection_t *connection_;
    // Major opcode of the input extension once its raw key events are selected, else 0.
    std::uint8_t inputExtension_ = 0;
    // First event code of the keyboard extension, whose map notices replace the core one for Qt.
    std::uint8_t keyboardExtensionEvent_ = 0;
    bool mappingRead_ = false;
    // The symbols of each key code from minKeyCode_ on, symbolsPerKeyCode_ to a key code.
    std::vector<std::uint32_t> symbols_;
    int symbolsPerKeyCode_ = 0;
    int minKeyCode_ = 0;
};

} // namespace sorvanta
