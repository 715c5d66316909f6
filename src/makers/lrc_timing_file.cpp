#include "makers/lrc_timing_file.h"

#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"

#include <cstdint>
#include <limits>

namespace sorvanta {

SaveOutcome writeTimingFile(const std::filesystem::path &path,
                            const std::vector<TimedLine> &lines) {
    LineWriter out;
    for (const TimedLine &line : lines) {
        out.line(workFileNumber(static_cast<double>(line.tag.minutes)));
        out.line(workFileNumber(line.tag.seconds));
        out.line(workFileNumber(line.tag.hundredths));
        out.line(line.text);
    }
    return writeTextFile(path, out.take(), Codec::forLocale());
}

namespace {

// The whole number of a number line from 0 to `most`; nullopt for any other value, and for a line
// that holds anything but one number.
std::optional<long> tagField(std::string_view line, double most) {
    const std::optional<double> value = workFileNumberValue(line);
    if (!value || !(*value >= 0 && *value <= most) || fix(*value) != *value)
        return std::nullopt;
    return static_cast<long>(*value);
}

} // namespace

std::optional<std::vector<TimedLine>> readTimingFile(const std::filesystem::path &path) {
    std::optional<std::string> text = readTextFile(path, Codec::forLocale());
    // Tap timing writes the file only with a line timed, and ends every line with CR LF: an empty
    // file, or one whose last line has no end, was cut short.
    if (!text || !text->ends_with("\r\n"))
        return std::nullopt;
    std::vector<TimedLine> lines;
    LineReader reader(std::move(*text));
    for (std::string_view minutes; reader.next(minutes);) {
        std::string_view seconds, hundredths, line;
        if (!reader.next(seconds) || !reader.next(hundredths) || !reader.next(line))
            return std::nullopt;
        const std::optional<long> m = tagField(minutes, std::numeric_limits<std::int32_t>::max());
        const std::optional<long> s = tagField(seconds, 59);
        const std::optional<long> h = tagField(hundredths, 99);
        if (!m || !s || !h)
            return std::nullopt;
        lines.push_back({{*m, static_cast<int>(*s), static_cast<int>(*h)}, std::string(line)});
    }
    return lines;
}

} // namespace sorvanta
