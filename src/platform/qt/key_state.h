#pragma once

#include "platform/qt/key_presses.h"
#include "platform/qt/x11_keyboard.h"

#include <QObject>

#include <memory>

namespace sorvanta {

// Whether a key is down, for the hotkey polls. On X11 the server's keyboard tells, whichever window
// has the focus, another program's too. Elsewhere (a Wayland session, off screen) the program's own
// key events do, so the keys act only while one of its windows has the focus, and every key is
// forgotten when the program loses it, since a key let go elsewhere sends no release here;
// installed on the application, it hears them whichever widget has the focus, before that widget
// can take them. A press heard that ended between two polls counts as down at the next poll, once.
class KeyStateTracker : public QObject {
    Q_OBJECT
public:
    explicit KeyStateTracker(QObject *parent = nullptr);
    ~KeyStateTracker() override;

    // One poll of the key (key codes as in platform/types.h: F9 is 120, F10 is 121).
    bool isDown(int keyCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The X server tells of every press and release, the program's own key events add nothing.
    bool hearsEveryKey() const;

    KeyPresses presses_;
    // Null where there is no X11 connection.
    std::unique_ptr<X11Keyboard> x11_;
};

} // namespace sorvanta
