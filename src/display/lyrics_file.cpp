/*
 * Turns an LRC file into the lyrics display's table. The shared tag expansion reads and sorts the
 * time tags while its header callback picks up the offset header. Each tag is then moved by that
 * offset and given its time in seconds.
 */
#include "display/lyrics_file.h"

#include "common/tag_expansion.h"
#include "engine/numbers.h"
#include "engine/text.h"

namespace sorvanta {

namespace {

constexpr std::string_view OffsetTag = "[offset:";

// One carry of a field into the next larger one.
void carry(double &field, double &next, double size) {
    // A single carry: hundredths of -30 become 70 with one second taken off, but a field more than
    // one size out of range stays out of range.
    if (field < 0) {
        field += size;
        next -= 1;
    } else if (field >= size) {
        field -= size;
        next += 1;
    }
}

} // namespace

OffsetHeader offsetHeader(std::string_view line) {
    // mid counts from 1, so position 9 is the first character after the eight-character tag; a "]"
    // there means an empty offset, and the line is ignored.
    if (!line.starts_with(OffsetTag) || mid(line, 9, 1) == "]")
        return {};
    const long length = static_cast<long>(charCount(line));
    if (length <= 8)
        return {OffsetHeader::Unreadable};
    return {OffsetHeader::Offset, numericValue(mid(line, 9, length - 9))};
}

void shiftByOffset(TagEntry &tag, double offsetMilliseconds) {
    // Each share is cut toward zero. -1234 ms gives 0 minutes, -1 second and -23 hundredths, so
    // 0:00.50 becomes 0:00.27; then the -1 second borrows a minute, and the time is set to 0.
    const double minutes = fix(offsetMilliseconds / 60000);
    const double seconds = fix(offsetMilliseconds / 1000) - 60 * minutes;
    const double hundredths = fix(offsetMilliseconds / 10) - 6000 * minutes - 100 * seconds;
    tag.hundredths += hundredths;
    carry(tag.hundredths, tag.seconds, 100);
    tag.seconds += seconds;
    carry(tag.seconds, tag.minutes, 60);
    tag.minutes += minutes;
    if (tag.minutes < 0)
        tag.minutes = tag.seconds = tag.hundredths = 0;
}

std::optional<std::vector<LyricLine>> readLyricsFile(Services &services, const std::string &path) {
    double offset = 0;
    bool unreadable = false;
    TagExpansion how;
    how.capacity = MaxLyricLines;
    // A later offset header replaces an earlier one; an unreadable one is remembered and fails the
    // whole file.
    how.headerLine = [&](std::string_view line) {
        const OffsetHeader header = offsetHeader(line);
        if (header.kind == OffsetHeader::Offset)
            offset = header.milliseconds;
        else if (header.kind == OffsetHeader::Unreadable)
            unreadable = true;
    };
    std::optional<std::vector<TagEntry>> tags =
        readSortedTagEntries(services, path, how, TagFields::NumericValue);
    if (!tags || unreadable)
        return std::nullopt;

    std::vector<LyricLine> lines;
    lines.reserve(tags->size());
    for (TagEntry &tag : *tags) {
        if (offset != 0)
            shiftByOffset(tag, offset);
        lines.push_back({tag.minutes, tag.seconds, tag.hundredths,
                         60 * tag.minutes + tag.seconds + 0.01 * tag.hundredths,
                         std::move(tag.text)});
    }
    deleteTagWorkFile(services);
    return lines;
}

} // namespace sorvanta
