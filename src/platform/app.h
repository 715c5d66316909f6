#pragma once

#include "platform/form.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace sorvanta {

// The registry of forms: one instance of each window class, created and loaded on first use, and
// the way into the platform's services. Every event handler runs through dispatch(), so that a
// form unloaded inside a handler is destroyed only once the outermost handler has returned.
class App {
public:
    explicit App(Services &services);
    App(const App &) = delete;
    App &operator=(const App &) = delete;
    // Destroys the forms still loaded without raising their events.
    virtual ~App();

    Services &services() const { return services_; }

    // The loaded instance, or a new one: constructed, given its view, then Load raised. It stays
    // hidden until shown.
    template <class F> F &form();
    template <class F> F &show(ShowMode mode = ShowMode::Modeless) {
        F &f = form<F>();
        f.show(mode);
        return f;
    }
    // The loaded instance or null; never loads.
    template <class F> F *find() const {
        for (const auto &f : forms_) {
            Form &loaded = *f;
            if (std::type_index(typeid(loaded)) == std::type_index(typeid(F)))
                return static_cast<F *>(f.get());
        }
        return nullptr;
    }
    template <class F> bool isLoaded() const { return find<F>() != nullptr; }
    // Loaded forms, in load order.
    std::vector<Form *> forms() const;

    // State that lives as long as the program, shared by every window: one T per program, made on
    // first use.
    template <class T> T &shared() {
        auto &slot = shared_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T *>(slot.get());
    }

    // Ends the program: no other window's QueryUnload or Unload runs, no event is raised any
    // more, every form goes (timers and players stop) and the backend ends its event loop.
    void end();
    bool ended() const { return ended_; }

    // Runs an event handler of the form; nothing runs once the program has ended or the form is
    // unloaded.
    void dispatch(Form &form, const std::function<void()> &handler);

private:
    friend class Form;
    friend class EventScope;
    Form &adopt(std::unique_ptr<Form> form);
    void release(Form &form);
    void collect();

    Services &services_;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<std::unique_ptr<Form>> unloaded_;
    int depth_ = 0;
    bool ended_ = false;
};

namespace detail {
// Lets a form's base constructor and its controls' constructors find the form being built.
class FormConstruction {
public:
    FormConstruction(App &app, std::string name);
    ~FormConstruction();
    static App &app();
    static const std::string &name();
    static Form *form();
    static void setForm(Form *form);

private:
    FormConstruction *previous_;
    App &app_;
    std::string name_;
    Form *form_ = nullptr;
};
std::string shortTypeName(const std::type_info &type);
} // namespace detail

template <class F> F &App::form() {
    static_assert(std::is_base_of_v<Form, F>, "a window derives from Form");
    if (F *f = find<F>())
        return *f;
    std::unique_ptr<F> created;
    {
        detail::FormConstruction construction(*this, detail::shortTypeName(typeid(F)));
        created = std::make_unique<F>();
    }
    return static_cast<F &>(adopt(std::move(created)));
}

} // namespace sorvanta
