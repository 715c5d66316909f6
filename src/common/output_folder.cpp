#include "common/output_folder.h"

#include "engine/text.h"

namespace sorvanta {

std::string outputFolderRule(bool userDefine, std::string_view userFolder,
                             std::string_view inputPath) {
    const auto slash = inputPath.rfind('/');
    const std::string inputFolder(slash == std::string_view::npos ? std::string_view()
                                                                  : inputPath.substr(0, slash + 1));
    // A blank folder names no folder: the output would land in the working directory.
    if (!userDefine || isBlank(userFolder))
        return inputFolder;
    std::string folder(userFolder);
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace sorvanta
