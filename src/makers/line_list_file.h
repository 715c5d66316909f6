// The line list files of the makers: the resume files (makelrc.sav, makesrt.sav) and the hand-over
// files (makelrc.tmp, makesrt.tmp). One item per line in list order, each followed by CR LF, in the
// locale's character set; no header, no count, no end marker; an empty item is an empty line.
#pragma once

#include "engine/save.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

// Every line of the file, empty ones included; nullopt when it cannot be read whole.
std::optional<std::vector<std::string>> readLineList(const std::filesystem::path &path);

// Creates or replaces the file with the items; a failure leaves the old file as it was.
SaveOutcome writeLineList(const std::filesystem::path &path, const std::vector<std::string> &items);

// Whether the file is there to be opened for reading (a file that opens may still fail to read).
bool opensForReading(const std::filesystem::path &path);

} // namespace sorvanta
