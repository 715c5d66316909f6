#pragma once

// The real program's windows on Qt as a test works them: a program with a folder of the test's
// own, the widget that shows a control, and a user's clicks and keys.

#include "platform/app.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sorvanta::testing {

// The program on Qt with its folder in a folder of the test, where its settings and work files go.
class FolderQtApp : public QtApp {
public:
    explicit FolderQtApp(std::string folder) : folder_(std::move(folder)) {}
    std::string programFolder() override { return folder_; }

private:
    std::string folder_;
};

// The widget that shows the control, or null while its window has none.
inline QWidget *widgetOf(const Control &control) {
    FormWindow *window = QtBackend::windowOf(control.form());
    return window ? window->controlWidget(&control)->widget() : nullptr;
}

template <class W> W *widgetAs(const Control &control) {
    return qobject_cast<W *>(widgetOf(control));
}

inline bool shown(const Form &form) {
    return QtBackend::windowOf(&form) && QtBackend::windowOf(&form)->isVisible();
}

// Clicks the button as a user can: only while it shows and is enabled.
inline void press(const Control &control) {
    auto *button = widgetAs<QPushButton>(control);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    button->click();
}

// A click of the mouse near the widget's top left corner.
inline void clickOn(QWidget *widget) {
    const QPointF at(2, 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

// Types the text into the widget key by key, as a user does; "\r" is the Enter key.
inline void typeInto(QWidget *widget, const QString &text) {
    widget->setFocus();
    for (QChar c : text) {
        const int key = c == '\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, c == '\r' ? QString() : QString(c));
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, c == '\r' ? QString() : QString(c));
        QApplication::sendEvent(widget, &down);
        QApplication::sendEvent(widget, &up);
    }
}

// Drags the data onto the widget and lets it go there, as another program does: whether the widget
// took it. A widget that refuses the drag as it enters gets no drop.
inline bool drop(QWidget *target, const QMimeData &data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// What a file manager drags: the files' addresses, as a list of addresses and as plain text.
inline std::unique_ptr<QMimeData> filesData(const std::vector<std::string> &paths) {
    QList<QUrl> urls;
    QStringList addresses;
    for (const std::string &path : paths) {
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
        addresses << urls.back().toString();
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setText(addresses.join('\n'));
    return data;
}

// Drops the files on the widget as the desktop does.
inline bool dropFiles(QWidget *target, const std::vector<std::string> &paths) {
    return drop(target, *filesData(paths));
}

inline bool dropFile(QWidget *target, const std::string &path) {
    return dropFiles(target, {path});
}

} // namespace sorvanta::testing
