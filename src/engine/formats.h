// The file formats of the engine, one row each: the extensions a reader takes, the reader, and the
// failure messages of the reader and the writer. Adding a format is a row here, its reader and
// writer as Engine members, and its target types in the conversion windows.
#pragma once

#include "engine/engine.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace sorvanta {

struct FileFormat {
    Format format;
    // Extensions, lower case, that the reader takes; empty for a format that is only written.
    std::array<std::string_view, 2> readExts;
    void (Engine::*read)(const std::filesystem::path &);
    // The failure messages of the single-file and batch instances.
    const char *readFailure;
    const char *writeFailure;
};

// In the order of Format.
inline constexpr FileFormat Formats[] = {
    {Format::LRC,
     {"lrc"},
     &Engine::readLRC,
     "Unsupported Source LRC File!",
     "Error writing LRC File!"},
    {Format::SRT,
     {"srt", "utf"},
     &Engine::readSRT,
     "Unsupported Source SRT File!",
     "Error writing SRT File!"},
    {Format::SSA,
     {"ssa"},
     &Engine::readSSA,
     "Unsupported Source SSA File!",
     "Error writing SSA File!"},
    {Format::TXT, {}, nullptr, "", "Error writing TXT File!"},
    {Format::KSC,
     {"ksc"},
     &Engine::readKSC,
     "Unsupported Source KSC File!",
     "Error writing KSC File!"},
    {Format::SMI,
     {"smi"},
     &Engine::readSMI,
     "Unsupported Source SMI File!",
     "Error writing SMI File!"},
    {Format::SNC,
     {"snc"},
     &Engine::readSNC,
     "Unsupported Source SNC File!",
     "Error writing SNC File!"},
    {Format::KRC,
     {"krc"},
     &Engine::readKRC,
     "Unsupported Source KRC File!",
     "Error writing KRC File!"},
    {Format::QLY,
     {"qly"},
     &Engine::readQLY,
     "Unsupported Source QLY File!",
     "Error writing QLY File!"},
};
static_assert(std::size(Formats) == static_cast<std::size_t>(Format::QLY) + 1);

constexpr const FileFormat &formatOf(Format format) {
    return Formats[static_cast<std::size_t>(format)];
}

// The format whose reader takes a file name's extension (its last three characters, case
// ignored), or null.
const FileFormat *readerFormatFor(std::string_view name);

} // namespace sorvanta
