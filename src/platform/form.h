#pragma once

#include "platform/controls.h"
#include "platform/media_player.h"
#include "platform/services.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

class App;

// A backend's side of a form: told of every change of the form itself (caption, visibility,
// geometry, window state, topmost, busy, ...). Created by Services::createView when the form
// loads and destroyed when it unloads.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void changed(Property what) = 0;
};

// A window. Each window is a class derived from Form whose controls are its members, declared in
// design order with their design names, and whose handlers are its member functions; its
// constructor wires them up:
//
//     class FrmConvert : public Form {
//     public:
//         FrmConvert();
//         Label LblType[12];
//         TextBox TxtIn;
//         Button CmdStart;
//     private:
//         void load();
//         void chooseTargetType(int index);
//     };
//     FrmConvert::FrmConvert() {
//         onLoad = [this] { load(); };
//         for (int i = 0; i < 12; ++i)
//             LblType[i].onClick = [this, i] { chooseTargetType(i); };
//     }
//
// The question before a close goes in onQueryUnload (cancel = true keeps the window); onUnload
// then runs, for instance to show the main window again. A handler that lets events run
// (services().doEvents()) checks loaded() afterwards: the window may have been closed meanwhile.
//
// A backend attaches through Services::createView: its FormView hears the form's changes, and it
// gives each control a ControlView (Control::setView) and each MediaPlayer a MediaEngine; user
// input goes back through the controls' "what a user does" methods, resizedByView and unload().
//
// Forms are created by App::form<F>() only. Geometry is in twips.
class Form {
public:
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    virtual ~Form();

    App &app() const { return app_; }
    Services &services() const;
    // The class name, e.g. "FrmConvert".
    const std::string &name() const { return name_; }
    // In design order.
    const std::vector<Control *> &controls() const { return controls_; }

    const std::string &caption() const { return caption_; }
    void setCaption(std::string caption);

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    bool minButton() const { return minButton_; }
    bool maxButton() const { return maxButton_; }
    void setMinMaxButtons(bool minButton, bool maxButton);
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool show);
    StartPosition startPosition() const { return startPosition_; }
    void setStartPosition(StartPosition position);
    Color backColor() const { return backColor_; }
    void setBackColor(Color color);
    const std::string &picture() const { return picture_; }
    void setPicture(std::string picture);

    // Outer geometry.
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void move(int left, int top);
    void move(int left, int top, int width, int height);
    // The inside, where the controls sit; the view keeps it up to date.
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }

    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state);
    // Above all other windows.
    bool topmost() const { return topmost_; }
    void setTopmost(bool topmost);
    // The hourglass over the window.
    bool busy() const { return busy_; }
    void setBusy(bool busy);

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    Control *activeControl() const { return activeControl_; }

    // Shows the window (raising Resize the first time and Activate); Modal returns when it is
    // hidden or unloaded. Does nothing once the form is unloaded.
    void show(ShowMode mode = ShowMode::Modeless);
    void hide();
    // Raises QueryUnload, which may cancel, then Unload; the window goes and its timers and
    // players stop. Returns false when cancelled. The object lives on until the outermost event
    // handler running has returned; App::form<F>() then gives a new instance.
    bool unload();
    // What a user does: Escape clicks the window's Cancel button (Button::setCancel) when it can
    // be reached. Returns whether it did.
    bool pressEscape();
    // What a user does: Enter, where no control takes it, clicks the window's default button
    // (Button::setDefault) when it can be reached. Returns whether it did.
    bool pressEnter();

    std::function<void()> onLoad;
    std::function<void(bool &cancel)> onQueryUnload;
    std::function<void()> onUnload;
    std::function<void()> onResize;
    std::function<void()> onActivate;

    // Dialogs owned by this window. A box given no title shows kProgramTitle.
    Answer msgBox(const std::string &text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                  const std::string &title = "");
    std::string inputBox(const std::string &prompt, const std::string &title = "",
                         const std::string &defaultText = "");
    // The chosen path, also kept in dialog.fileName; "" on Cancel, which leaves the dialog as
    // it was.
    std::string openFile(FileDialog &dialog);
    std::vector<std::string> openFiles(FileDialog &dialog);
    std::string saveFile(FileDialog &dialog);
    // The chosen font, also kept in dialog.font; nullopt on Cancel, which leaves it as it was.
    std::optional<Font> chooseFont(FontDialog &dialog);
    // The chosen colour, also kept in dialog.color; nullopt on Cancel, which leaves it as it was.
    std::optional<Color> chooseColor(ColorDialog &dialog);

    // Backend side.
    FormView *view() const { return view_.get(); }
    // The window's inside now has this size (user resize, minimize, restore): raises Resize when
    // it differs.
    void resizedByView(int clientWidth, int clientHeight);
    // The window became the active one.
    void activatedByView();
    // The window manager moved or resized the outer frame.
    void movedByView(int left, int top, int width, int height);

protected:
    Form();

private:
    friend class App;
    friend class Control;
    void notify(Property what) const;
    void raise(const std::function<void()> &handler);
    void destroyView();

    App &app_;
    std::string name_;
    std::vector<Control *> controls_;
    std::unique_ptr<FormView> view_;
    Control *activeControl_ = nullptr;
    std::string caption_;
    std::string picture_;
    BorderStyle borderStyle_ = BorderStyle::Sizable;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    StartPosition startPosition_ = StartPosition::Manual;
    Color backColor_ = kDefaultColor;
    int left_ = 0;
    int top_ = 0;
    int width_ = 4800;
    int height_ = 3600;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    WindowState windowState_ = WindowState::Normal;
    bool topmost_ = false;
    bool busy_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool shownBefore_ = false;
    bool closing_ = false;
};

} // namespace sorvanta
