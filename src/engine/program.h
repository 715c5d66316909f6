// Facts about the program that more than one place shows.
#pragma once

#include <string_view>

namespace sorvanta {

// The program's web address: named in the files it writes and linked from the About window.
inline constexpr std::string_view WebAddress = "https://example.org/sorvanta";

// The program's full version, as the main and About windows show it.
inline constexpr std::string_view Version = "3.1.3100";

} // namespace sorvanta
