#pragma once

#include "platform/form.h"
#include "platform/qt/control_views.h"
#include "platform/qt/focus_ring.h"
#include "platform/qt/window_placement.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace sorvanta {

class QtBackend;

// A form as a top-level window, its controls at absolute positions.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    FormWindow(Form &form, QtBackend &backend);
    ~FormWindow() override;

    // The form, or null once it has unloaded.
    Form *form() const { return form_; }
    QtBackend &backend() const { return backend_; }
    // Where a control held by the frame sits; the window itself for none.
    QWidget *containerWidget(const Frame *frame) const;
    ControlWidget *controlWidget(const Control *control) const;

    void changed(Property what);
    // The form has unloaded: the window no longer raises events, and goes.
    void detach();

signals:
    // Hidden or unloaded, for a modal run to end.
    void closedOrHidden();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Escape that no control took presses the window's Cancel button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFlags();
    void applyGeometry();
    void applyVisible();
    void applyWindowState();
    void place();
    // This window has gone: the owner it moved over to make room goes back.
    void giveRoomBack();
    void reportClientSize();
    // Tells the form where the frame is, once the window shows.
    void reportFrame();
    void reportFrameAt(QPoint at);
    // The frame's top left corner, and the frame.
    QPoint framePosition() const;
    QRect frameRect() const;
    // Puts the frame's top left corner there.
    void moveFrameTo(QPoint at);
    void focusMoved(QWidget *now);
    QMetaObject::Connection focusWatch_;

    Form *form_;
    QtBackend &backend_;
    // What the window manager adds around the inside.
    QSize frame_;
    // Where the inside lies in the frame, and whether the window manager has shown the frame.
    QPoint frameOffset_;
    bool frameSeen_ = false;
    // Where the frame was when the window last hid, or where it was put since.
    std::optional<QPoint> hiddenAt_;
    std::vector<std::unique_ptr<ControlWidget>> controls_;
    QPixmap picture_;
    // Around the control of this window that has the focus.
    QPointer<FocusRing> ring_;
    bool placed_ = false;
    // The owner this window moved to make room for itself, while it is up.
    QPointer<FormWindow> movedOwner_;
    // How this window was moved to make room for the windows beside it.
    RoomMade roomMade_;
    bool justShown_ = false;
};

// The form's view: owns nothing the form could still be using once it goes, so that a form
// unloaded inside one of its window's own events is safe.
class QtFormView : public FormView {
public:
    QtFormView(Form &form, QtBackend &backend);
    ~QtFormView() override;
    void changed(Property what) override;
    FormWindow *window() const { return window_; }

private:
    QPointer<FormWindow> window_;
};

} // namespace sorvanta
