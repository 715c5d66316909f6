#include "timing/timing_target.h"

#include "common/output_file.h"
#include "common/same_file.h"
#include "engine/text.h"

namespace sorvanta {

bool acceptTimingTarget(Form &window, const std::string &video, const std::string &subtitle,
                        const std::string &target, const std::function<bool()> &between,
                        bool createNew) {
    // Also the same file by another spelling, a relative path or a link: the save would otherwise
    // replace the subtitle, or the video, with the timing.
    if (sameFile(subtitle, target) || sameFile(video, target)) {
        window.msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
        return false;
    }
    if (between && !between())
        return false;
    // The save makes its new file in the target's folder and renames it over the target: a
    // writable target in a folder that takes no new file would fail only then. An existing target
    // keeps what it holds until the save replaces it whole; a FIFO, a device or a folder is
    // refused without waiting for a reader.
    if (!canReplace(target) || (createNew && !opensForAppending(target))) {
        window.msgBox("The folder of the target is unwritable, please select another location",
                      Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace sorvanta
