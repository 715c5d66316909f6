// Output names that the conversion window suggests for a source and a target type.
#pragma once

#include <string>
#include <string_view>

namespace sorvanta {

// The name of the file that a path names: what follows its last "/", or all of it.
std::string_view fileNameOf(std::string_view path);

// The name with the extension put on: its last three characters replaced when the fourth from the
// end is a point, otherwise a point and the extension appended.
std::string putExtension(std::string_view name, std::string_view ext);

// The output name suggested when a target type with extension `ext` is chosen. An empty output box
// takes the source's file name without its last three characters, followed by `ext`, in `folder`
// (which ends in a separator, or is empty); a name of at least five characters takes the
// extension; a shorter one stays. A name that would be the source itself (case ignored, or the
// same file by another path) gets "-new" before its extension.
std::string suggestOutputName(std::string_view source, std::string_view output,
                              std::string_view ext, std::string_view folder);

} // namespace sorvanta
