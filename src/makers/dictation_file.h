// The hand-over file of LRC Maker Mode 2 (makelrc.tmp in the program's folder): the finished
// entries of step 2, one per line in the order they were made, each followed by CR LF, in the
// locale's character set; nothing else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

inline constexpr const char *DictationFileName = "makelrc.tmp";

// What the maker windows say when a file of theirs cannot be written or read.
inline constexpr const char *DiskIoError = "Disk I/O Error!";

// Every line of the file; nullopt when it cannot be read whole.
std::optional<std::vector<std::string>> readDictationFile(const std::filesystem::path &path);

// Creates or replaces the file with the lines; false, with the old file left as it was, when it
// cannot be written.
bool writeDictationFile(const std::filesystem::path &path, const std::vector<std::string> &lines);

} // namespace sorvanta
