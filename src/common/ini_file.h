// The settings store, user.ini in the program's folder: each call reads or rewrites the file, and
// nothing is kept in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvanta {

class Services;

// A file kept beside the program: the folder, a "/" unless the folder already ends in one (or is
// empty), then the name.
std::string programFilePath(std::string_view folder, std::string_view fileName);
std::string programFilePath(Services &services, std::string_view fileName);

// The value of the key in the section, blanks around it dropped and cut at 255 characters; "" when
// the key is blank (the file is not read then), when the file, section or key is missing, or on any
// failure. Section and key names compare without regard to case.
std::string readProfile(Services &services, std::string_view section, std::string_view key);

// Writes the value as it is: in place of the key's value, after the last line of the section, or
// in a new section at the end; the first write creates the file. False, with nothing written, when
// the section, key or value is blank or holds a line break, or when the file can't be rewritten.
bool writeProfile(Services &services, std::string_view section, std::string_view key,
                  std::string_view value);

// A whole number from the store: the leading number of the value rounded to the nearest (ties to
// even); 0 when nothing is stored, the value starts with no number or the number lies outside 16
// bits. Every window takes 0 as "use the default".
std::int16_t readProfileWholeNumber(Services &services, std::string_view section,
                                    std::string_view key);

} // namespace sorvanta
