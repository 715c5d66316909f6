/*
 * Holds a window's state and passes each property change to its FormView through notify; the
 * backend reports changes on its side through the ByView methods, which update state without
 * notifying. Handlers run through raise, which hands them to App::dispatch. A form goes through
 * show, then unload, which asks onQueryUnload, runs onUnload and releases the form to its App.
 * Dialog methods pass through to Services, filling in a missing title and copying a choice back
 * into the caller's dialog object.
 */
#include "platform/app.h"

namespace sorvanta {

// Takes its App and class name from detail::FormConstruction and registers this object with it, so
// a derived form's constructor needs no arguments.
Form::Form() : app_(detail::FormConstruction::app()), name_(detail::FormConstruction::name()) {
    detail::FormConstruction::setForm(this);
}

Form::~Form() = default;

Services &Form::services() const {
    return app_.services();
}

void Form::notify(Property what) const {
    if (view_)
        view_->changed(what);
}

void Form::raise(const std::function<void()> &handler) {
    app_.dispatch(*this, handler);
}

void Form::destroyView() {
    // Every control is detached from its view, and each media player from its engine, before view_
    // goes, so no control is left pointing into what the backend frees along with it.
    for (Control *c : controls_) {
        c->setView(nullptr);
        if (c->kind() == ControlKind::MediaPlayer)
            static_cast<MediaPlayer *>(c)->setEngine(nullptr);
    }
    view_.reset();
}

void Form::setCaption(std::string caption) {
    caption_ = std::move(caption);
    notify(Property::Text);
}

void Form::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    notify(Property::Style);
}

void Form::setMinMaxButtons(bool minButton, bool maxButton) {
    minButton_ = minButton;
    maxButton_ = maxButton;
    notify(Property::Style);
}

void Form::setShowInTaskbar(bool show) {
    showInTaskbar_ = show;
    notify(Property::Style);
}

void Form::setStartPosition(StartPosition position) {
    startPosition_ = position;
    notify(Property::Style);
}

void Form::setBackColor(Color color) {
    backColor_ = color;
    notify(Property::BackColor);
}

void Form::setPicture(std::string picture) {
    picture_ = std::move(picture);
    notify(Property::Picture);
}

void Form::move(int left, int top) {
    move(left, top, width_, height_);
}

void Form::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Property::Geometry);
}

void Form::setWindowState(WindowState state) {
    windowState_ = state;
    notify(Property::WindowState);
}

void Form::setTopmost(bool topmost) {
    topmost_ = topmost;
    notify(Property::Topmost);
}

void Form::setBusy(bool busy) {
    busy_ = busy;
    notify(Property::Busy);
}

void Form::show(ShowMode mode) {
    EventScope scope(&app_);
    if (!loaded_ || app_.ended())
        return;
    visible_ = true;
    notify(Property::Visible);
    // Resize is raised here only on the first show; resizedByView holds it back until then, so the
    // first size a handler sees is the shown one.
    if (!shownBefore_) {
        shownBefore_ = true;
        raise(onResize);
    }
    raise(onActivate);
    // The Resize and Activate handlers may have hidden or unloaded the form, so the modal loop
    // starts only if it is still loaded and visible.
    if (mode == ShowMode::Modal && loaded_ && visible_)
        services().runModal(*this);
}

void Form::hide() {
    if (!visible_)
        return;
    visible_ = false;
    notify(Property::Visible);
}

bool Form::unload() {
    EventScope scope(&app_);
    if (!loaded_)
        return true;
    // A second unload from inside onQueryUnload or onUnload of the same close returns false
    // instead of raising them again.
    if (closing_)
        return false;
    closing_ = true;
    bool cancel = false;
    if (onQueryUnload)
        raise([&] { onQueryUnload(cancel); });
    // A handler that unloaded the form itself counts as success: closing_ is reset and true
    // returned, without raising onUnload a second time.
    if (cancel || !loaded_) {
        closing_ = false;
        return !loaded_;
    }
    raise(onUnload);
    // Cleared only after onUnload, so that handler still sees the form loaded.
    loaded_ = false;
    visible_ = false;
    app_.release(*this);
    return true;
}

bool Form::pressEscape() {
    // The first Cancel button in design order gets the click, and the result is that of
    // Control::click.
    for (Control *c : controls_)
        if (c->kind() == ControlKind::Button && static_cast<Button *>(c)->cancel())
            return c->click();
    return false;
}

bool Form::pressEnter() {
    for (Control *c : controls_)
        if (c->kind() == ControlKind::Button && static_cast<Button *>(c)->isDefault())
            return c->click();
    return false;
}

void Form::resizedByView(int clientWidth, int clientHeight) {
    EventScope scope(&app_);
    if (clientWidth == clientWidth_ && clientHeight == clientHeight_)
        return;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (shownBefore_)
        raise(onResize);
}

void Form::activatedByView() {
    EventScope scope(&app_);
    raise(onActivate);
}

// Records the frame the window manager chose without notify, so the view is not told back what it
// reported itself.
void Form::movedByView(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

namespace {
std::string titleOr(const std::string &title) {
    return title.empty() ? kProgramTitle : title;
}
} // namespace

Answer Form::msgBox(const std::string &text, Icon icon, Buttons buttons, const std::string &title) {
    return services().messageBox(this, text, icon, buttons, titleOr(title));
}

std::string Form::inputBox(const std::string &prompt, const std::string &title,
                           const std::string &defaultText) {
    return services().inputBox(this, prompt, titleOr(title), defaultText);
}

std::string Form::openFile(FileDialog &dialog) {
    auto chosen = services().openDialog(this, dialog, false);
    // Only the first path is kept; on Cancel dialog.fileName stays as it was.
    if (chosen.empty())
        return "";
    dialog.fileName = chosen.front();
    return dialog.fileName;
}

std::vector<std::string> Form::openFiles(FileDialog &dialog) {
    auto chosen = services().openDialog(this, dialog, true);
    if (!chosen.empty())
        dialog.fileName = chosen.front();
    return chosen;
}

std::string Form::saveFile(FileDialog &dialog) {
    auto chosen = services().saveDialog(this, dialog);
    if (!chosen.empty())
        dialog.fileName = chosen;
    return chosen;
}

std::optional<Font> Form::chooseFont(FontDialog &dialog) {
    const std::optional<Font> chosen = services().fontDialog(this, dialog);
    if (chosen)
        dialog.font = *chosen;
    return chosen;
}

std::optional<Color> Form::chooseColor(ColorDialog &dialog) {
    const std::optional<Color> chosen = services().colorDialog(this, dialog.color);
    if (chosen)
        dialog.color = *chosen;
    return chosen;
}

} // namespace sorvanta
