#include "timing/timing_target.h"

#include "common/output_file.h"
#include "common/same_file.h"
#include "engine/save.h"

namespace sorvanta {

bool refuseSourceAsTarget(Form &window, const std::string &video, const std::string &subtitle,
                          const std::string &target) {
    // Also the same file by another spelling, a relative path or a link: the save would otherwise
    // replace the subtitle, or the video, with the timing.
    if (!sameFile(subtitle, target) && !sameFile(video, target))
        return false;
    window.msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
    return true;
}

bool refuseUnwritableTarget(Form &window, const std::string &target) {
    // The save makes its new file in the target's folder and renames it over the target: a
    // writable target in a folder that takes no new file would fail only then. A FIFO, a device or
    // a folder is refused without waiting for a reader.
    const SaveOutcome proof = canReplace(target);
    if (proof.ok())
        return false;
    window.msgBox(withFailureCause(UnwritableTargetMessage, proof.cause), Icon::Exclamation);
    return true;
}

} // namespace sorvanta
