// The timing file makelrc2.tmp that tap timing hands to the LRC output: for each timed line, in
// order, four lines: its minutes, seconds and hundredths, each a work-file number (" 5 "), then
// its text unchanged. Lines end in CR LF, in the locale's character set; no header.
#pragma once

#include "engine/save.h"
#include "makers/lrc_timing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

struct TimedLine {
    TimeTag tag;
    std::string text;
};

// Creates or replaces the file; a failure leaves the old file as it was.
SaveOutcome writeTimingFile(const std::filesystem::path &path, const std::vector<TimedLine> &lines);

// The timed lines; each number line holds one number, the blanks around it ignored. nullopt when
// the file cannot be read or is damaged: it is empty, its last line has no CR LF, it ends inside a
// line's four lines, or a number line holds no number, or one that no time tag holds (whole
// minutes from 0 within 32 bits, whole seconds 0 to 59, whole hundredths 0 to 99), so that no
// line of it gives a malformed tag.
std::optional<std::vector<TimedLine>> readTimingFile(const std::filesystem::path &path);

} // namespace sorvanta
