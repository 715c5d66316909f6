/*
 * Feeds KeyPresses from the X11 keyboard's callback where there is one, else from the
 * application's own key events. Each poll goes through KeyPresses::poll with the live state: the X
 * server's answer, or else what was heard held.
 */
#include "platform/qt/key_state.h"

#include "platform/qt/convert.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace sorvanta {

KeyStateTracker::KeyStateTracker(QObject *parent)
    : QObject(parent), x11_(X11Keyboard::ofApplication()) {
    if (x11_) {
        x11_->onKey = [this](int keyCode, bool down) {
            if (down)
                presses_.press(keyCode);
            else
                presses_.release(keyCode);
        };
        qGuiApp->installNativeEventFilter(x11_.get());
    }
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Without the X server, a key let go while another program has the focus sends no
                // release here, so it would stay held.
                if (state != Qt::ApplicationActive && !hearsEveryKey())
                    presses_.releaseAll();
            });
}

KeyStateTracker::~KeyStateTracker() {
    // The application must not call into the filter once x11_ is destroyed with this object.
    if (x11_)
        qGuiApp->removeNativeEventFilter(x11_.get());
}

bool KeyStateTracker::hearsEveryKey() const {
    return x11_ && x11_->hearsKeys();
}

bool KeyStateTracker::isDown(int keyCode) {
    return presses_.poll(keyCode, x11_ ? x11_->isDown(keyCode) : presses_.held(keyCode));
}

bool KeyStateTracker::eventFilter(QObject *watched, QEvent *event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !hearsEveryKey()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const int code = keyCode(*key); code != 0 && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                presses_.press(code);
            else
                presses_.release(code);
        }
    }
    // The base filter returns false, so the focused widget still gets the key.
    return QObject::eventFilter(watched, event);
}

} // namespace sorvanta
