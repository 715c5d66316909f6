#include "platform/qt/key_state.h"

#include "platform/qt/convert.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace sorvanta {

KeyStateTracker::KeyStateTracker(QObject *parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    down_.clear();
            });
}

bool KeyStateTracker::isDown(int keyCode) const {
    return down_.contains(keyCode);
}

bool KeyStateTracker::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const int code = keyCode(*key); code != 0 && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                down_.insert(code);
            else
                down_.erase(code);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvanta
