/*
 * Keeps the hub's show callback in the app's shared state, where showMainWindow finds and calls
 * it.
 */
#include "common/main_window.h"

#include "platform/app.h"

#include <utility>

namespace sorvanta {

namespace {
struct MainWindowLink {
    std::function<void(App &)> show;
};
} // namespace

void showMainWindow(App &app) {
    // Before setMainWindow stores a callback, this does nothing.
    if (const auto &show = app.shared<MainWindowLink>().show)
        show(app);
}

void setMainWindow(App &app, std::function<void(App &)> show) {
    app.shared<MainWindowLink>().show = std::move(show);
}

} // namespace sorvanta
