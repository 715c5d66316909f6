/*
 * Asks the platform's folder dialog for a folder and strips any trailing slashes from the answer.
 */
#include "common/folder_chooser.h"

#include "platform/form.h"

namespace sorvanta {

std::string BrowseForFolder(Form &owner, std::string_view prompt, const std::string &startFolder) {
    std::string folder = owner.services().folderDialog(&owner, std::string(prompt), startFolder);
    // Stopping at one character keeps the root "/".
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    return folder;
}

} // namespace sorvanta
