/*
 * Gives the controls their behaviour: setters store a property and tell the control's view which
 * property changed, while the user-action methods check that the control can be reached, move the
 * focus and run its event handlers. Each entry point that may raise an event first takes an
 * EventScope through hold(), and each handler goes through raise(), which hands it to
 * App::dispatch when the control belongs to a form and calls it directly otherwise. A control
 * joins the form under construction when it is built, so the form's list follows member
 * declaration order. TextBox positions count UTF-8 characters and become byte offsets through the
 * helpers below.
 */
#include "platform/app.h"

#include "engine/text.h"

#include <algorithm>

namespace sorvanta {

namespace {

int characterCount(std::string_view s) {
    return static_cast<int>(charCount(s));
}

// Byte offset of the character at a 0-based position; the end when past it.
std::size_t offsetOf(std::string_view s, int position) {
    return byteOffset(s, position + 1);
}

// The code point of one character; a byte that starts no valid sequence passes as its own value.
int codePoint(std::string_view character) {
    // The piece must hold at least one byte. Its length n picks how many lead bits carry data: for
    // "é" (0xC3 0xA9), 0xC3 & (0x7F >> 2) is 0x03, then 0x03 << 6 | 0x29 gives 0xE9.
    std::size_t n = character.size();
    int lead = static_cast<unsigned char>(character[0]);
    int cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(character[k]) & 0x3F);
    return cp;
}

// Standard UTF-8 encoding, the inverse of codePoint for valid sequences; for example, 0xE9 falls
// in the second branch and becomes 0xC3 0xA9.
std::string encode(int cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

// Control

Control::Control() {
    // Set only while App::form builds a window; a control made elsewhere keeps a null form, so
    // raise() calls its handlers directly and reachable() skips the form checks.
    if (Form *f = detail::FormConstruction::form()) {
        form_ = f;
        f->controls_.push_back(this);
    }
}

Control::~Control() = default;

void Control::notify(Property what) const {
    // With no view attached, as in tests without a backend, a setter only stores its value.
    if (view_)
        view_->changed(what);
}

EventScope Control::hold() const {
    return EventScope(form_ ? &form_->app() : nullptr);
}

void Control::raise(const std::function<void()> &handler) {
    if (!handler)
        return;
    // dispatch runs nothing once the program has ended or the form is unloaded, so a handler can
    // be skipped silently.
    if (form_)
        form_->app().dispatch(*form_, handler);
    else
        handler();
}

void Control::setText(std::string text) {
    text_ = std::move(text);
    notify(Property::Text);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    notify(Property::Enabled);
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    notify(Property::Visible);
}

// Each single-edge setter goes through the four-value move, so the view hears one Geometry change
// per call.
void Control::setLeft(int left) {
    move(left, top_, width_, height_);
}
void Control::setTop(int top) {
    move(left_, top, width_, height_);
}
void Control::setWidth(int width) {
    move(left_, top_, width, height_);
}
void Control::setHeight(int height) {
    move(left_, top_, width_, height);
}
void Control::move(int left, int top) {
    move(left, top, width_, height_);
}

void Control::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Property::Geometry);
}

void Control::setFont(const Font &font) {
    font_ = font;
    notify(Property::Font);
}

void Control::setFontName(std::string name) {
    font_.name = std::move(name);
    notify(Property::Font);
}

void Control::setFontSize(double size) {
    font_.size = size;
    notify(Property::Font);
}

void Control::setFontBold(bool bold) {
    font_.bold = bold;
    notify(Property::Font);
}

void Control::setFontItalic(bool italic) {
    font_.italic = italic;
    notify(Property::Font);
}

void Control::setFontUnderline(bool underline) {
    font_.underline = underline;
    notify(Property::Font);
}

void Control::setForeColor(Color color) {
    foreColor_ = color;
    notify(Property::ForeColor);
}

void Control::setBackColor(Color color) {
    backColor_ = color;
    notify(Property::BackColor);
}

void Control::setToolTipText(std::string text) {
    toolTip_ = std::move(text);
    notify(Property::ToolTip);
}

void Control::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    notify(Property::Alignment);
}

void Control::setContainer(Frame *frame) {
    container_ = frame;
    notify(Property::Container);
}

bool Control::hasFocus() const {
    return form_ && form_->activeControl_ == this;
}

void Control::takeFocus(bool tellView) {
    auto scope = hold();
    // Returning when the control already has the focus keeps GotFocus from being raised twice in a
    // row.
    if (!form_ || !canFocus() || !enabled_ || !visible_ || hasFocus())
        return;
    // The active control is set before GotFocus is raised, so the handler already sees hasFocus()
    // true.
    form_->activeControl_ = this;
    // When the backend's widget reported the focus itself, telling the view back would only echo
    // its own change.
    if (tellView)
        notify(Property::Focus);
    raise(onGotFocus);
}

void Control::setFocus() {
    takeFocus(true);
}

void Control::focusedByView() {
    takeFocus(false);
}

bool Control::reachable() const {
    if (!enabled_ || !visible_)
        return false;
    // A disabled or hidden frame anywhere up the container chain makes every control inside it
    // unreachable, whatever its own state.
    for (const Control *c = container_; c; c = c->container_)
        if (!c->enabled_ || !c->visible_)
            return false;
    return !form_ || (form_->loaded() && form_->visible() && !form_->app().ended());
}

bool Control::click() {
    auto scope = hold();
    if (!reachable())
        return false;
    // For a control that can't take the focus, such as a Label, setFocus does nothing but Click is
    // still raised.
    setFocus();
    raise(onClick);
    return true;
}

bool Control::dblClick() {
    auto scope = hold();
    if (!reachable())
        return false;
    raise(onDblClick);
    return true;
}

bool Control::mouseMove(int x, int y, int button, int shift) {
    auto scope = hold();
    if (!reachable())
        return false;
    raise(onMouseMove, button, shift, x, y);
    return true;
}

int Control::keyDown(int keyCode, int shift) {
    auto scope = hold();
    if (!reachable())
        return -1;
    // raise binds keyCode by reference into the handler call, so a code the handler changes, or 0
    // when it swallows the key, is what is returned.
    raise(onKeyDown, keyCode, shift);
    return keyCode;
}

int Control::keyPress(int key) {
    auto scope = hold();
    if (!reachable())
        return -1;
    raise(onKeyPress, key);
    return key;
}

bool Control::dropFiles(const std::vector<std::string> &paths) {
    auto scope = hold();
    if (!reachable() || !onFilesDropped)
        return false;
    raise(onFilesDropped, paths);
    return true;
}

// Label

void Button::setDefault(bool isDefault) {
    default_ = isDefault;
    notify(Property::Style);
}

void Label::setTransparent(bool transparent) {
    transparent_ = transparent;
    notify(Property::Style);
}

void Label::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    notify(Property::Style);
}

void Label::setShrinkToFit(bool shrink) {
    shrinkToFit_ = shrink;
    notify(Property::Style);
}

// TextBox

void TextBox::changeText(std::string text, bool tellView) {
    // Identical text raises no Change and tells the view nothing.
    if (text == Control::text())
        return;
    if (tellView)
        Control::setText(std::move(text));
    else
        storeText(std::move(text));
    raise(onChange);
}

void TextBox::setText(std::string text) {
    auto scope = hold();
    // The selection is reset before changeText, so a Change handler already sees the caret at the
    // start.
    selStart_ = 0;
    selLength_ = 0;
    changeText(std::move(text), true);
    notify(Property::Selection);
}

void TextBox::setSelStart(int position) {
    // For text "abc", setSelStart(10) puts the caret at 3, the end.
    selStart_ = std::clamp(position, 0, characterCount(text()));
    selLength_ = 0;
    notify(Property::Selection);
}

void TextBox::setSelLength(int length) {
    // For "abc" with selStart 1, a length of 5 is cut to 2; std::clamp needs selStart_ within the
    // text, which the setters and editing paths keep.
    selLength_ = std::clamp(length, 0, characterCount(text()) - selStart_);
    notify(Property::Selection);
}

std::string TextBox::selText() const {
    // Character positions become byte offsets, so a multi-byte character is never cut in half.
    std::size_t from = offsetOf(text(), selStart_);
    std::size_t to = offsetOf(text(), selStart_ + selLength_);
    return text().substr(from, to - from);
}

void TextBox::setMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    notify(Property::Style);
}

void TextBox::setLocked(bool locked) {
    locked_ = locked;
    notify(Property::Style);
}

void TextBox::setVerticalScrollBar(bool scrollBar) {
    verticalScrollBar_ = scrollBar;
    notify(Property::Style);
}

void TextBox::replaceSelection(std::string_view with) {
    auto scope = hold();
    std::string t = text();
    std::size_t from = offsetOf(t, selStart_);
    std::size_t to = offsetOf(t, selStart_ + selLength_);
    t.replace(from, to - from, with);
    // The caret ends after the inserted text: "abc" with character 1 selected and "XY" inserted
    // gives "aXYc" and selStart 3.
    selStart_ += characterCount(with);
    selLength_ = 0;
    changeText(std::move(t), true);
    notify(Property::Selection);
}

bool TextBox::type(std::string_view typed) {
    auto scope = hold();
    if (!reachable())
        return false;
    setFocus();
    for (std::size_t at = 0; at < typed.size();) {
        std::string_view character = typed.substr(at, charBytes(typed, at));
        at += character.size();
        int typedKey = codePoint(character);
        // Each character first passes KeyPress; the handler may change it, discard it with 0, or
        // make the box unreachable, giving -1.
        int key = keyPress(typedKey);
        // A locked box still raises KeyPress for each character but inserts nothing.
        if (key <= 0 || locked_)
            continue;
        if (key == keys::Backspace) {
            // With no selection, Backspace first selects the character before the caret; at the
            // start it replaces an empty selection, which leaves the text unchanged and raises no
            // Change.
            if (selLength_ == 0 && selStart_ > 0) {
                --selStart_;
                selLength_ = 1;
            }
            replaceSelection("");
        } else if (key == keys::Enter) {
            // In a single-line box Enter inserts nothing.
            if (multiLine_)
                replaceSelection("\r\n");
        } else if (key >= 32) {
            // An unchanged key keeps the typed bytes, so a byte that starts no valid sequence goes
            // in as is instead of being re-encoded.
            replaceSelection(key == typedKey ? std::string(character) : encode(key));
        }
    }
    return true;
}

void TextBox::editedByView(std::string text, int selStart) {
    auto scope = hold();
    // The caret stays inside the text, so that a selection from it never runs backwards.
    selStart_ = std::clamp(selStart, 0, characterCount(text));
    selLength_ = 0;
    // The text is stored without telling the view, which already shows it.
    changeText(std::move(text), false);
}

// CheckBox

void CheckBox::setValue(int value) {
    auto scope = hold();
    // Any int is stored; only a value that differs notifies the view and raises Click.
    if (value == value_)
        return;
    value_ = value;
    notify(Property::Value);
    raise(onClick);
}

void CheckBox::setGraphical(bool graphical) {
    graphical_ = graphical;
    notify(Property::Style);
}

bool CheckBox::click() {
    auto scope = hold();
    if (!reachable())
        return false;
    setFocus();
    // Click checks a box unless it holds 1, so 0 becomes 1 and 1 becomes 0.
    setValue(value_ == 1 ? 0 : 1);
    return true;
}

// OptionButton

void OptionButton::setValue(bool value) {
    auto scope = hold();
    if (value == value_)
        return;
    value_ = value;
    notify(Property::Value);
    // Clearing a button raises nothing; only the button being selected raises Click.
    if (!value)
        return;
    if (Form *f = form())
        for (Control *c : f->controls())
            if (c != this && c->kind() == ControlKind::OptionButton) {
                auto *other = static_cast<OptionButton *>(c);
                if (other->group_ == group_ && other->value_) {
                    // The other buttons of the group are cleared directly, so they raise no Click
                    // of their own.
                    other->value_ = false;
                    other->notify(Property::Value);
                }
            }
    raise(onClick);
}

void OptionButton::setGroup(int group) {
    // The group matters only the next time a button of it is set to true; the view isn't told.
    group_ = group;
}

bool OptionButton::click() {
    auto scope = hold();
    if (!reachable())
        return false;
    setFocus();
    // Clicking the selected button changes nothing but still raises Click.
    if (value_)
        raise(onClick);
    else
        setValue(true);
    return true;
}

// ListBox

const std::string &ListBox::item(int index) const {
    // at() throws std::out_of_range for an index outside the list.
    return items_.at(static_cast<std::size_t>(index));
}

void ListBox::setItem(int index, std::string text) {
    items_.at(static_cast<std::size_t>(index)) = std::move(text);
    notify(Property::Items);
}

void ListBox::addItem(std::string text, int index) {
    // A negative or too large index appends the item.
    if (index < 0 || index > listCount())
        index = listCount();
    items_.insert(items_.begin() + index, std::move(text));
    selected_.insert(selected_.begin() + index, false);
    // The current item keeps its place: with ListIndex 2, inserting at 1 or 2 moves it to 3.
    if (listIndex_ >= index)
        ++listIndex_;
    notify(Property::Items);
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= listCount())
        return;
    items_.erase(items_.begin() + index);
    selected_.erase(selected_.begin() + index);
    // Removing the current item leaves none current, without raising Click.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    notify(Property::Items);
}

void ListBox::clear() {
    items_.clear();
    selected_.clear();
    listIndex_ = -1;
    notify(Property::Items);
}

void ListBox::setListIndex(int index) {
    auto scope = hold();
    // -1 is accepted and clears the current item; any other out-of-range index is ignored.
    if (index < -1 || index >= listCount())
        return;
    listIndex_ = index;
    if (multiSelect_ == MultiSelect::None)
        std::fill(selected_.begin(), selected_.end(), false);
    // In a multi-selection list the selection flags stay as they are; only the current item moves.
    if (index >= 0 && multiSelect_ == MultiSelect::None)
        selected_[static_cast<std::size_t>(index)] = true;
    notify(Property::ListIndex);
    // Click is raised even when the index didn't change.
    raise(onClick);
}

bool ListBox::selected(int index) const {
    return index >= 0 && index < listCount() && selected_[static_cast<std::size_t>(index)];
}

void ListBox::setSelected(int index, bool selected) {
    auto scope = hold();
    if (index < 0 || index >= listCount())
        return;
    if (multiSelect_ == MultiSelect::None) {
        // A single-selection list keeps one selected item, so this goes through setListIndex and
        // raises Click; clearing an item that isn't current does nothing.
        if (selected)
            setListIndex(index);
        else if (index == listIndex_)
            setListIndex(-1);
        return;
    }
    // In a multi-selection list the flag and the current item change without raising Click.
    selected_[static_cast<std::size_t>(index)] = selected;
    listIndex_ = index;
    notify(Property::ListIndex);
}

int ListBox::selCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void ListBox::setMultiSelect(MultiSelect mode) {
    multiSelect_ = mode;
    notify(Property::Style);
}

bool ListBox::select(int index) {
    auto scope = hold();
    if (!reachable() || index < 0 || index >= listCount())
        return false;
    setFocus();
    if (multiSelect_ == MultiSelect::None) {
        setListIndex(index);
    } else {
        setSelected(index, !selected(index));
        // setSelected raises no Click in a multi-selection list, so the click is raised here.
        raise(onClick);
    }
    return true;
}

bool ListBox::dblClickItem(int index) {
    auto scope = hold();
    // The double click happens only if the item could be selected; a Click handler that disables
    // the list also stops it.
    return select(index) && dblClick();
}

// ProgressBar

void ProgressBar::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    notify(Property::Range);
}

void ProgressBar::setValue(double value) {
    // The value is stored as given, not held within the range.
    value_ = value;
    notify(Property::Value);
}

// Timer

Timer::Timer() {
    // A timer starts disabled; going through setEnabled lets an attached view hear it.
    setEnabled(false);
}

void Timer::setInterval(int milliseconds) {
    // A negative interval becomes 0, which tick() treats as never firing.
    interval_ = std::max(0, milliseconds);
    notify(Property::Interval);
}

void Timer::tick() {
    auto scope = hold();
    if (ticking_ || !enabled() || interval_ <= 0)
        return;
    // The flag stops a Timer handler that lets the backend run ticks from firing again inside
    // itself; Reset clears it when tick returns, even if the handler throws.
    ticking_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{ticking_};
    raise(onTimer);
}

// Image

void Image::setPicture(std::string picture) {
    picture_ = std::move(picture);
    notify(Property::Picture);
}

void Image::setStretch(bool stretch) {
    stretch_ = stretch;
    notify(Property::Style);
}

// Line

void Line::setEnds(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The ends are reported as a Geometry change, like move.
    notify(Property::Geometry);
}

} // namespace sorvanta
