/*
 * Owns every loaded form and decides when an unloaded one is destroyed. adopt creates a form's
 * view and runs its load, and dispatch runs an event handler inside an EventScope. release moves
 * an unloaded form from forms_ to unloaded_. depth_ counts the loads and events in progress, and
 * unloaded forms are destroyed only at 0, so a handler that unloads its own form still runs on a
 * live object. FormConstruction keeps a per-thread chain through which a form under construction
 * finds its App and name.
 */
#include "platform/app.h"

#include <algorithm>
#include <cxxabi.h>
#include <stdexcept>

namespace sorvanta {

namespace detail {

namespace {
// Top of the chain; nested constructions link back through previous_.
thread_local FormConstruction *current = nullptr;
}

FormConstruction::FormConstruction(App &app, std::string name)
    : previous_(current), app_(app), name_(std::move(name)) {
    current = this;
}

FormConstruction::~FormConstruction() {
    current = previous_;
}

App &FormConstruction::app() {
    // Outside a construction there is no App to give.
    if (!current)
        throw std::logic_error("a form is created by App::form<F>()");
    return current->app_;
}

const std::string &FormConstruction::name() {
    return current->name_;
}

Form *FormConstruction::form() {
    return current ? current->form_ : nullptr;
}

void FormConstruction::setForm(Form *form) {
    current->form_ = form;
}

// Demangled when possible, then cut after the last "::": sorvanta::FrmMusic gives FrmMusic; a
// failed demangle keeps the raw name.
std::string shortTypeName(const std::type_info &type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : type.name();
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace detail

App::App(Services &services) : services_(services) {}

App::~App() {
    // Set first, so adopt and dispatch run no handler while the views are torn down.
    ended_ = true;
    for (auto &f : forms_)
        f->destroyView();
    for (auto &f : unloaded_)
        f->destroyView();
}

std::vector<Form *> App::forms() const {
    std::vector<Form *> result;
    for (const auto &f : forms_)
        result.push_back(f.get());
    return result;
}

Form &App::adopt(std::unique_ptr<Form> owned) {
    Form &form = *owned;
    forms_.push_back(std::move(owned));
    form.view_ = services_.createView(form);
    form.loaded_ = true;
    // Load runs without collecting afterwards, so that a form that unloads itself while loading
    // stays a valid object until the next event has run.
    ++depth_;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{depth_};
    if (!ended_ && form.onLoad)
        form.onLoad();
    return form;
}

EventScope::EventScope(App *app) : app_(app) {
    if (app_)
        ++app_->depth_;
}

EventScope::~EventScope() {
    if (app_ && --app_->depth_ == 0)
        app_->collect();
}

void App::dispatch(Form &form, const std::function<void()> &handler) {
    if (ended_ || !form.loaded_ || !handler)
        return;
    EventScope scope(this);
    handler();
}

void App::release(Form &form) {
    form.destroyView();
    // A form that is not in forms_ only loses its view.
    auto it =
        std::find_if(forms_.begin(), forms_.end(), [&](const auto &f) { return f.get() == &form; });
    if (it == forms_.end())
        return;
    unloaded_.push_back(std::move(*it));
    forms_.erase(it);
    if (depth_ == 0)
        collect();
}

void App::collect() {
    // Destroying a form runs no handler, so nothing can be added meanwhile.
    auto done = std::move(unloaded_);
    // Clearing leaves the moved-from vector empty; the forms in done are destroyed when it goes
    // out of scope.
    unloaded_.clear();
}

void App::end() {
    if (ended_)
        return;
    ended_ = true;
    while (!forms_.empty()) {
        // Forms are released from the back, the most recently loaded first.
        Form &form = *forms_.back();
        form.loaded_ = false;
        form.visible_ = false;
        release(form);
    }
    services_.endProgram();
}

} // namespace sorvanta
