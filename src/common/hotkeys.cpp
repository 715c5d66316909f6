/*
 * Runs each mark callback once per call while its key is down and its button is enabled.
 */
#include "common/hotkeys.h"

#include "platform/controls.h"
#include "platform/services.h"

namespace sorvanta {

void pollHotkeys(Services &services, const Button &startButton,
                 const std::function<void()> &markStart, const Button &endButton,
                 const std::function<void()> &markEnd) {
    if (services.isKeyDown(keys::F9) && startButton.enabled())
        markStart();
    // Checked after markStart, so an end button that markStart changes counts at once.
    if (services.isKeyDown(keys::F10) && endButton.enabled())
        markEnd();
}

} // namespace sorvanta
