#pragma once

#include "platform/controls.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace sorvanta {

class FormWindow;

// The Qt side of one control: shows the control's state in its widget and raises the user's
// input on the control. Lives as long as the form's window; detached when the form unloads,
// after which it leaves the control alone.
class ControlWidget : public QObject {
    Q_OBJECT
public:
    ControlWidget(Control &control, FormWindow &window);

    // The control, or null once detached.
    Control *control() const { return control_; }
    // Null for a control that shows nothing (a timer).
    QWidget *widget() const { return widget_; }
    // The view to give the control; the player's engine gives its own.
    virtual ControlView *view() { return &link_; }
    // Gives the control its view.
    virtual void attach();

    // Shows the control's whole state.
    void showAll();
    virtual void changed(Property what);
    virtual void detach();

protected:
    // Puts a new widget in the place of the old one (a box that turns multi-line).
    void setWidget(QWidget *widget);
    // Where drops, keys and the mouse arrive, when it is not the widget itself.
    virtual QWidget *inputWidget() const { return widget_; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether the widget takes a drop of plain text by itself (a box, as if typed).
    virtual bool takesDroppedText() const { return false; }
    // Inserts a character that KeyPress changed into a different one.
    virtual void insertCharacter(int) {}
    // Whether a left click of the mouse raises Click (the widget raises it itself otherwise).
    virtual bool clickOnRelease() const { return true; }
    // Whether a back colour fills the widget (a transparent label shows what lies under it).
    virtual bool fillsBackground() const;

    FormWindow &window_;
    Control *control_;

private:
    class Link : public ControlView {
    public:
        explicit Link(ControlWidget &owner) : owner_(owner) {}
        void changed(Property what) override { owner_.changed(what); }

    private:
        ControlWidget &owner_;
    };

    bool dragEvent(QDropEvent &event);
    bool keyEvent(QKeyEvent &event);
    void applyColors();

    QPointer<QWidget> widget_;
    Link link_{*this};
    bool pressed_ = false;
};

// The widget side for a control of any kind.
std::unique_ptr<ControlWidget> makeControlWidget(Control &control, FormWindow &window);

} // namespace sorvanta
