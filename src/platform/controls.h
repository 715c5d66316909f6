#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

class App;
class Form;
class Frame;

// Held while a form or a control works through events: a form unloaded meanwhile is destroyed
// only when the outermost scope ends. Every entry point that raises events holds one.
class EventScope {
public:
    explicit EventScope(App *app);
    EventScope(const EventScope &) = delete;
    EventScope &operator=(const EventScope &) = delete;
    ~EventScope();

private:
    App *app_;
};

// A backend's side of one control: told of every change, reads the new state from the control.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void changed(Property what) = 0;
};

// A control of a form. Controls are members of their form's class and register themselves with it
// in declaration order, which is the design order. Geometry is in twips.
//
// Setters change the state and tell the view. The methods under "what a user does" act as the
// user would: they reach only an enabled control shown on a visible form and return whether they
// did; tests drive windows with them and the Qt backend forwards its widgets' input to them.
class Control {
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control();

    virtual ControlKind kind() const = 0;
    Form *form() const { return form_; }

    // Caption or text.
    const std::string &text() const { return text_; }
    virtual void setText(std::string text);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void move(int left, int top);
    void move(int left, int top, int width, int height);

    const Font &font() const { return font_; }
    void setFont(const Font &font);
    void setFontName(std::string name);
    void setFontSize(double size);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);

    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color);
    Color backColor() const { return backColor_; }
    void setBackColor(Color color);
    const std::string &toolTipText() const { return toolTip_; }
    void setToolTipText(std::string text);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);

    // The frame that holds the control; null for the form itself. Geometry is relative to it.
    Frame *container() const { return container_; }
    void setContainer(Frame *frame);

    bool hasFocus() const;
    // Moves the focus here and raises GotFocus; a control that can't take the focus ignores it.
    void setFocus();

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    // The handler may change the key code; 0 swallows it.
    std::function<void(int &keyCode, int shift)> onKeyDown;
    // The handler may change the character; 0 discards it.
    std::function<void(int &key)> onKeyPress;
    // Files dropped from the desktop; a control accepts drops while this is set.
    std::function<void(const std::vector<std::string> &paths)> onFilesDropped;

    // What a user does.
    bool reachable() const;
    virtual bool click();
    bool dblClick();
    bool mouseMove(int x, int y, int button = 0, int shift = 0);
    // Raises KeyDown and returns the key code after it (0 when swallowed, -1 when unreachable).
    int keyDown(int keyCode, int shift = 0);
    // Raises KeyPress and returns the character after it (0 when discarded, -1 when unreachable).
    int keyPress(int key);
    bool dropFiles(const std::vector<std::string> &paths);

    // Backend side.
    ControlView *view() const { return view_; }
    void setView(ControlView *view) { view_ = view; }
    // The backend's widget took the focus: raises GotFocus without telling the view back.
    void focusedByView();

protected:
    Control();
    virtual bool canFocus() const { return false; }
    void notify(Property what) const;
    // Changes the text without telling the view.
    void storeText(std::string text) { text_ = std::move(text); }
    // Keeps the form alive while an entry point raises events (see EventScope).
    EventScope hold() const;
    // Runs a handler as an event of the control's form (see App::dispatch).
    void raise(const std::function<void()> &handler);
    template <class... Args, class... Values>
    void raise(const std::function<void(Args...)> &handler, Values &&...values) {
        if (handler)
            raise(std::function<void()>([&] { handler(values...); }));
    }

private:
    void takeFocus(bool tellView);

    Form *form_ = nullptr;
    ControlView *view_ = nullptr;
    Frame *container_ = nullptr;
    std::string text_;
    std::string toolTip_;
    bool enabled_ = true;
    bool visible_ = true;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    Font font_;
    Color foreColor_ = kDefaultColor;
    Color backColor_ = kDefaultColor;
    Alignment alignment_ = Alignment::Left;
};

class Button : public Control {
public:
    ControlKind kind() const override { return ControlKind::Button; }
    // The window's Cancel button: Escape pressed anywhere in the window clicks it.
    bool cancel() const { return cancel_; }
    void setCancel(bool cancel) { cancel_ = cancel; }
    // The window's default button: Enter pressed where no other control takes the key clicks it.
    bool isDefault() const { return default_; }
    void setDefault(bool isDefault);

protected:
    bool canFocus() const override { return true; }

private:
    bool cancel_ = false;
    bool default_ = false;
};

class Label : public Control {
public:
    ControlKind kind() const override { return ControlKind::Label; }
    // A transparent label shows what lies under it instead of its back colour.
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    // The whole text shows within the label, however long: smaller, then wrapped (see fitText).
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool shrink);

private:
    bool transparent_ = false;
    bool wordWrap_ = true;
    bool shrinkToFit_ = false;
};

// Text with a caret: positions and lengths count characters (a UTF-8 sequence is one, a byte that
// starts none is one). A multi-line box holds its lines joined by CR LF.
class TextBox : public Control {
public:
    ControlKind kind() const override { return ControlKind::TextBox; }

    // Raises Change when the text differs; the caret goes to the start.
    void setText(std::string text) override;
    int selStart() const { return selStart_; }
    void setSelStart(int position);
    int selLength() const { return selLength_; }
    void setSelLength(int length);
    std::string selText() const;

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine);
    bool locked() const { return locked_; }
    void setLocked(bool locked);
    bool verticalScrollBar() const { return verticalScrollBar_; }
    void setVerticalScrollBar(bool scrollBar);

    std::function<void()> onChange;

    // What a user does: each character passes KeyPress, then goes in at the caret. Backspace
    // deletes, Enter breaks the line of a multi-line box; a locked box takes nothing.
    bool type(std::string_view text);
    // The backend's widget was edited by the user: raises Change without telling the view back.
    void editedByView(std::string text, int selStart);

protected:
    bool canFocus() const override { return true; }

private:
    void replaceSelection(std::string_view with);
    void changeText(std::string text, bool tellView);

    int selStart_ = 0;
    int selLength_ = 0;
    bool multiLine_ = false;
    bool locked_ = false;
    bool verticalScrollBar_ = false;
};

// Value 0 (unchecked) or 1 (checked). Setting a different Value, from code or by a click, raises
// Click.
class CheckBox : public Control {
public:
    ControlKind kind() const override { return ControlKind::CheckBox; }
    int value() const { return value_; }
    void setValue(int value);
    // Drawn as a push button that stays down while checked.
    bool graphical() const { return graphical_; }
    void setGraphical(bool graphical);
    bool click() override;

protected:
    bool canFocus() const override { return true; }

private:
    int value_ = 0;
    bool graphical_ = false;
};

// One of the option buttons of its form that share a group number is selected at a time.
// Selecting one, from code or by a click, clears the others and raises its Click.
class OptionButton : public Control {
public:
    ControlKind kind() const override { return ControlKind::OptionButton; }
    bool value() const { return value_; }
    void setValue(bool value);
    int group() const { return group_; }
    void setGroup(int group);
    bool click() override;

protected:
    bool canFocus() const override { return true; }

private:
    int group_ = 0;
    bool value_ = false;
};

// Items counted from 0; ListIndex -1 when none is current.
class ListBox : public Control {
public:
    ControlKind kind() const override { return ControlKind::ListBox; }

    int listCount() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string> &items() const { return items_; }
    const std::string &item(int index) const;
    void setItem(int index, std::string text);
    // At the end, or before the item at index.
    void addItem(std::string text, int index = -1);
    void removeItem(int index);
    void clear();

    int listIndex() const { return listIndex_; }
    // Makes the item current (and, in a single-selection list, the selected one); raises Click.
    void setListIndex(int index);
    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int selCount() const;
    MultiSelect multiSelect() const { return multiSelect_; }
    void setMultiSelect(MultiSelect mode);

    // What a user does: clicks an item (a multi-selection list toggles it) and raises Click.
    bool select(int index);
    bool dblClickItem(int index);

protected:
    bool canFocus() const override { return true; }

private:
    std::vector<std::string> items_;
    std::vector<bool> selected_;
    int listIndex_ = -1;
    MultiSelect multiSelect_ = MultiSelect::None;
};

class ProgressBar : public Control {
public:
    ControlKind kind() const override { return ControlKind::ProgressBar; }
    double min() const { return min_; }
    double max() const { return max_; }
    void setRange(double min, double max);
    double value() const { return value_; }
    void setValue(double value);

private:
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

// Raises Timer every Interval milliseconds while enabled; an interval of 0 never fires. A timer
// starts disabled. Enabling it or setting its interval starts the count anew. The backend calls
// tick().
class Timer : public Control {
public:
    Timer();
    ControlKind kind() const override { return ControlKind::Timer; }
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    std::function<void()> onTimer;
    // Raises Timer unless disabled or already inside its own Timer event.
    void tick();

private:
    int interval_ = 0;
    bool ticking_ = false;
};

// A picture, from a file of the program's folder or a resource the backend knows by name.
class Image : public Control {
public:
    ControlKind kind() const override { return ControlKind::Image; }
    const std::string &picture() const { return picture_; }
    void setPicture(std::string picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

private:
    std::string picture_;
    bool stretch_ = false;
};

// A line from (x1, y1) to (x2, y2), drawn in its fore colour.
class Line : public Control {
public:
    ControlKind kind() const override { return ControlKind::Line; }
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setEnds(int x1, int y1, int x2, int y2);

private:
    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
};

// A box with a caption that holds other controls (see Control::setContainer).
class Frame : public Control {
public:
    ControlKind kind() const override { return ControlKind::Frame; }
};

} // namespace sorvanta
