// The bytes of a file in UTF-16, as Windows tools write lyrics and subtitles.
#pragma once

#include <string>
#include <string_view>

namespace sorvanta::testing {

// The code units behind their byte-order mark, in either byte order.
inline std::string utf16Bytes(std::u16string_view units, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace sorvanta::testing
