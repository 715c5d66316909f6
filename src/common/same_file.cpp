/*
 * Tells whether two paths name one file, by case-insensitive text or by filesystem identity.
 */
#include "common/same_file.h"

#include "engine/text.h"

#include <filesystem>
#include <system_error>

namespace sorvanta {

bool sameFile(std::string_view a, std::string_view b) {
    // Taking the error here keeps a path that names nothing from throwing; it then compares
    // unequal.
    std::error_code error;
    return lowerAscii(a) == lowerAscii(b) ||
           std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

} // namespace sorvanta
