/*
 * Reads and writes the hand-over file as a list of lines in the locale's character set. Reading
 * splits the whole decoded text with LineReader. Writing joins the lines with LineWriter and
 * writes them in one call.
 */
#include "makers/dictation_file.h"

#include "engine/text.h"

namespace sorvanta {

std::optional<std::vector<std::string>> readDictationFile(const std::filesystem::path &path) {
    std::optional<std::string> text = readTextFile(path, Codec::forLocale());
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    LineReader reader(std::move(*text));
    for (std::string_view line; reader.next(line);)
        lines.emplace_back(line);
    return lines;
}

bool writeDictationFile(const std::filesystem::path &path, const std::vector<std::string> &lines) {
    LineWriter out;
    for (const std::string &line : lines)
        out.line(line);
    return writeTextFile(path, out.take(), Codec::forLocale()) == WriteResult::Ok;
}

} // namespace sorvanta
