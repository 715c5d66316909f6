#pragma once

#include <string>
#include <string_view>

namespace sorvanta {

// Where a suggested output file goes: a folder that ends in a separator (or is empty for an input
// given without a folder) and comes in front of the output's file name.
//
// The output folder rule: with "User define" and a folder, that folder (a separator added when
// it lacks one); otherwise, also with "User define" and an empty or blank folder, the input's own
// folder.
std::string outputFolderRule(bool userDefine, std::string_view userFolder,
                             std::string_view inputPath);

} // namespace sorvanta
