/*
 * Reads and rewrites user.ini in the program folder line by line. readProfile scans for the first
 * section header whose name matches and returns the first matching key inside it; names compare
 * trimmed and ASCII-lowercased. writeProfile reads every line, replaces the first matching key in
 * the first matching section or inserts the entry, then writes all the lines back in the locale
 * codec, keeping a leading byte-order mark. The helpers below parse section and key lines as views
 * into the line being read.
 */
#include "common/ini_file.h"

#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "platform/services.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace sorvanta {

namespace {

constexpr const char *SettingsFile = "user.ini";
// The read buffer holds this many characters and the closing NUL.
constexpr long ReadBuffer = 256;

// Only spaces and tabs count as blanks here; an all-blank view trims to empty.
std::string_view trimBlanks(std::string_view s) {
    auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Both names are trimmed first, so " Main" and "MAIN" match.
bool sameName(std::string_view a, std::string_view b) {
    return lowerAscii(trimBlanks(a)) == lowerAscii(trimBlanks(b));
}

// The name inside a section line "[name]"; none for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (!line.starts_with('['))
        return std::nullopt;
    // rfind takes the last ']', so "[a]b]" names "a]b"; without one the name runs to the end of
    // the line, so "[abc" names "abc".
    auto close = line.rfind(']');
    return line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Splits at the first '=', so "k=a=b" gives the value "a=b"; neither side is trimmed here.
std::optional<KeyLine> keyLine(std::string_view line) {
    auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{line.substr(0, equals), line.substr(equals + 1)};
}

bool holdsLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

// An empty folder gives the bare file name.
std::string programFilePath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    return path.append(fileName);
}

std::string programFilePath(Services &services, std::string_view fileName) {
    return programFilePath(services.programFolder(), fileName);
}

std::string readProfile(Services &services, std::string_view section, std::string_view key) {
    if (isBlank(key))
        return "";
    auto text = readTextFile(programFilePath(services, SettingsFile), Codec::forLocale());
    if (!text)
        return "";
    LineReader reader(std::move(*text));
    std::string_view line;
    bool inSection = false;
    while (reader.next(line)) {
        if (auto name = sectionName(line)) {
            // A later header ends the matched section, so a second section of the same name
            // further down is never read.
            if (inSection)
                break;
            inSection = sameName(*name, section);
        } else if (auto entry = keyLine(line); inSection && entry && sameName(entry->key, key)) {
            // NULs go first, so that blanks before them are still blanks around the value.
            std::string value(entry->value);
            std::erase(value, '\0');
            // Trimmed first, then cut to the first 255 characters (ReadBuffer minus its closing
            // NUL).
            return std::string(left(trimBlanks(value), ReadBuffer - 1));
        }
    }
    return "";
}

bool writeProfile(Services &services, std::string_view section, std::string_view key,
                  std::string_view value) {
    if (isBlank(section) || isBlank(key) || isBlank(value))
        return false;
    // A line break would write lines of its own into the file: other keys, other sections.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value))
        return false;

    std::string path = programFilePath(services, SettingsFile);
    const Codec &codec = Codec::forLocale();
    std::vector<std::string> lines;
    // The lines are read without the file's byte-order mark, which goes back in front of them.
    bool bom = false;
    std::error_code error;
    // A missing file leaves no lines, so the first write makes just the header and the entry; a
    // failed check writes nothing.
    if (std::filesystem::exists(path, error)) {
        auto text = readTextFile(path, codec);
        if (!text)
            return false;
        bom = text->starts_with(Utf8Bom);
        LineReader reader(std::move(*text));
        for (std::string_view line; reader.next(line);)
            lines.emplace_back(line);
    } else if (error) {
        return false;
    }

    std::string entry = std::string(key) + "=" + std::string(value);
    // Only the first header with the section's name is used.
    auto header = std::find_if(lines.begin(), lines.end(), [&](const std::string &line) {
        auto name = sectionName(line);
        return name && sameName(*name, section);
    });
    if (header == lines.end()) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    } else {
        auto last = header;
        bool replaced = false;
        // Walks the section's body up to the next header or the end of the file.
        for (auto it = header + 1; it != lines.end() && !sectionName(*it); ++it) {
            auto existing = keyLine(*it);
            // Only the first matching key is replaced; any later duplicates stay.
            if (existing && sameName(existing->key, key)) {
                *it = entry;
                replaced = true;
                break;
            }
            // last follows the last non-blank line, so a new entry goes before the blank lines
            // that close the section: "[a]","x=1","","[b]" becomes "[a]","x=1","k=v","","[b]".
            if (!isBlank(*it))
                last = it;
        }
        if (!replaced)
            lines.insert(last + 1, entry);
    }

    LineWriter out;
    if (bom)
        out.add(Utf8Bom);
    for (const std::string &line : lines)
        out.line(line);
    // The whole file is rewritten from the lines; the result is true only when the write reports
    // Ok.
    return writeTextFile(path, out.take(), codec) == WriteResult::Ok;
}

std::int16_t readProfileWholeNumber(Services &services, std::string_view section,
                                    std::string_view key) {
    // numericValue reads the leading number, roundInt16 rounds and range-checks it, and an empty
    // optional becomes 0.
    return roundInt16(numericValue(readProfile(services, section, key))).value_or(0);
}

} // namespace sorvanta
