#include "makers/lrc_timing_file.h"

#include "engine/numbers.h"
#include "engine/text.h"

#include <algorithm>

namespace sorvanta {

bool writeTimingFile(const std::filesystem::path &path, const std::vector<TimedLine> &lines) {
    LineWriter out;
    for (const TimedLine &line : lines) {
        out.line(workFileNumber(static_cast<double>(line.tag.minutes)));
        out.line(workFileNumber(line.tag.seconds));
        out.line(workFileNumber(line.tag.hundredths));
        out.line(line.text);
    }
    return writeTextFile(path, out.take(), Codec::forLocale()) == WriteResult::Ok;
}

std::optional<TimingFile> readTimingFile(const std::filesystem::path &path) {
    std::optional<std::string> text = readTextFile(path, Codec::forLocale());
    if (!text)
        return std::nullopt;
    TimingFile file;
    LineReader reader(std::move(*text));
    // A number too large for its field is cut to the field, never wrapped into another value.
    const auto number = [](std::string_view line) {
        return static_cast<long>(std::clamp(fix(numericValue(line)), -1e9, 1e9));
    };
    for (std::string_view line; reader.next(line);) {
        TimedLine timed;
        std::string_view fields[3];
        fields[0] = line;
        if (!reader.next(fields[1]) || !reader.next(fields[2]) || !reader.next(line)) {
            file.complete = false;
            break;
        }
        timed.tag = {number(fields[0]), static_cast<int>(number(fields[1])),
                     static_cast<int>(number(fields[2]))};
        timed.text = std::string(line);
        file.lines.push_back(std::move(timed));
    }
    return file;
}

} // namespace sorvanta
