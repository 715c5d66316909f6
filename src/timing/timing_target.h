// The target of the re-timed subtitle, checked alike by the set-up window's Next and by the choice
// of another target after a failed save. Each check that refuses shows its message in a box of
// `window` and returns true.
#pragma once

#include "platform/form.h"

#include <string>

namespace sorvanta {

// The target is the video or the subtitle, by any spelling of either.
bool refuseSourceAsTarget(Form &window, const std::string &video, const std::string &subtitle,
                          const std::string &target);

// The save could not put its file in the target's place: a FIFO, a device or a folder, a file it
// may not replace, or a folder that takes no new file.
bool refuseUnwritableTarget(Form &window, const std::string &target);

} // namespace sorvanta
