#pragma once

#include <functional>

namespace sorvanta {

class Button;
class Services;

// One tick of the F9/F10 hotkeys (every 50 ms): while F9 is down and the start button is enabled,
// the start mark runs; then, in the same tick and with the end button's state as the start mark
// left it, F10 runs the end mark likewise. Level-triggered: a key held down acts at every tick.
// Only Enabled counts, so F9 acts while its button is still hidden.
void pollHotkeys(Services &services, const Button &startButton,
                 const std::function<void()> &markStart, const Button &endButton,
                 const std::function<void()> &markEnd);

} // namespace sorvanta
