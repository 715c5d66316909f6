// Reading an LRC file for the lyrics display: its time tags in time order, moved by the file's
// "[offset:" header, each with the time in seconds at which its line becomes current.
#pragma once

#include "engine/text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

class Services;
struct TagEntry;

// The most time tags a lyrics file may hold: the display keeps two empty lines behind the last.
inline constexpr int MaxLyricLines = 4998;

struct LyricLine {
    double minutes = 0;
    double seconds = 0;
    double hundredths = 0;
    // 60 × minutes + seconds + hundredths / 100.
    double time = 0;
    // Shared with the other tags of its line.
    SharedText text;

    bool operator==(const LyricLine &) const = default;
};

// What a header line says of the offset, read as the tag expansion hands it over (a final "]"
// followed by a blank). "[offset:" in this case and a character other than "]" after it make an
// offset header, whose value is the numeric value of the rest without its last character:
// "[offset:-200] " gives -200. The line "[offset:" alone has no rest to cut and makes the file
// unreadable.
struct OffsetHeader {
    enum Kind { None, Offset, Unreadable } kind = None;
    double milliseconds = 0;
};
OffsetHeader offsetHeader(std::string_view line);

// Moves a tag's time by the offset cut to whole hundredths: each field takes its share (minutes,
// seconds, hundredths, all with the offset's sign) and carries once into the next; a time that
// would fall before the start becomes 0.
void shiftByOffset(TagEntry &tag, double offsetMilliseconds);

// The lines of an LRC file, sorted by time with the offset applied; the work file of the tag
// expansion is removed afterwards. nullopt when the file or the work file can't be read or written,
// the expansion fails, the file holds more than MaxLyricLines tags or an unreadable offset header;
// the work file then stays behind.
std::optional<std::vector<LyricLine>> readLyricsFile(Services &services, const std::string &path);

} // namespace sorvanta
