#pragma once

#include <functional>

namespace sorvanta {

class App;

// The way back to the hub. A tool window calls showMainWindow when it is left and never names the
// main window; the main window says how it is shown when it is made, so that only the hub knows
// every tool and no tool knows the hub.
void showMainWindow(App &app);
void setMainWindow(App &app, std::function<void(App &)> show);

} // namespace sorvanta
