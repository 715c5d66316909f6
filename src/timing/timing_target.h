// The target of the re-timed subtitle, checked alike by the set-up window's Next and by the choice
// of another target after a failed save.
#pragma once

#include "platform/form.h"

#include <functional>
#include <string>

namespace sorvanta {

// Whether the re-timed subtitle may go to `target`; each refusal shows its message in a box of
// `window`. In this order: the target is neither the video nor the subtitle, by any spelling of
// either; `between`, when given, may end the checks by returning false (the set-up window's replace
// question and subtitle test); the target is a file that the save can replace, not a FIFO, a device
// or a folder, in a folder that takes the save's new file. `createNew` then makes a new name an
// empty file, as the set-up window does.
bool acceptTimingTarget(Form &window, const std::string &video, const std::string &subtitle,
                        const std::string &target, const std::function<bool()> &between,
                        bool createNew);

} // namespace sorvanta
