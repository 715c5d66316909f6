#pragma once

#include <string>
#include <string_view>

namespace sorvanta {

class App;

// Where a suggested output file goes: `folder` ends in a separator (or is empty for an input
// given without a folder) and comes in front of the output's file name.
struct OutputFolder {
    std::string folder;
    // The output lands beside its input, so a name derived from the input needs a suffix of its
    // own not to replace it.
    bool besideInput;
};

// The output folder rule: with "User define" and a folder, that folder (a separator added when
// it lacks one); otherwise, also with "User define" and an empty or blank folder, the input's own
// folder.
OutputFolder outputFolderRule(bool userDefine, std::string_view userFolder,
                              std::string_view inputPath);

// The rule as the options window holds it now (loading it hidden first when it isn't loaded).
OutputFolder outputFolder(App &app, std::string_view inputPath);

} // namespace sorvanta
