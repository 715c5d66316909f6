#pragma once

#include <string_view>

namespace sorvanta {

// Whether two paths name the same file: the same text without regard to case, or the same file
// reached by another path (a relative path, a linked folder, "//" or "./" in it). A path that names
// nothing on disk is the same only by its text.
bool sameFile(std::string_view a, std::string_view b);

} // namespace sorvanta
