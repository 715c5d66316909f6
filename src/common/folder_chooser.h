#pragma once

#include <string>
#include <string_view>

namespace sorvanta {

class Form;

// Lets the user pick a folder of the file system, the prompt shown, modal to the owner. The chooser
// opens at the start folder when there is one. The folder comes back without a trailing "/" except
// at the root; "" when the user cancelled.
std::string BrowseForFolder(Form &owner, std::string_view prompt,
                            const std::string &startFolder = "");

} // namespace sorvanta
