// Facts about the program that more than one place shows.
#pragma once

#include <string_view>

namespace sorvanta {

// The program's web address: named in the files it writes and linked from the About window.
inline constexpr std::string_view WebAddress = "https://example.org/sorvanta";

} // namespace sorvanta
