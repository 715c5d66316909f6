// libFuzzer targets over the work files of the makers, chosen by SORVANTA_FUZZ_TARGET; the input is
// the file.
//   line_list:  a resume or hand-over file of the line list editor (makelrc.sav, makelrc.tmp and
//               their SRT twins). It reads whole, writes back as the same items, and gives step 2
//               of either maker its lines to time within its table.
//   lrc_timing: the timing that LRC Maker step 2 hands to step 3 (makelrc2.tmp). A timing that
//               reads writes back as the same timed lines, every tag that step 3 makes of it is
//               well formed, and its LRC lines read as the same times and texts through the tag
//               expansion of the LRC tools.
//   checkpoint: the checkpoint of the SRT dictation (.tkv). A checkpoint that reads has a line
//               counter within a run's blocks and, saved again from what it gave, reads back the
//               same.
//   srt_work:   the dictation's srt.tmp. Its SRT file and the checkpoint saved from it hold the
//               same lines, each ended by CR LF, and copying them again changes nothing.
// No read leaves a file open.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock_text.h"
#include "common/tag_expansion.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "fuzz/fuzz_files.h"
#include "makers/checkpoint.h"
#include "makers/dictation_work_file.h"
#include "makers/line_list_file.h"
#include "makers/lrc_timing.h"
#include "makers/lrc_timing_file.h"
#include "makers/srt_marks.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using fuzz::openFiles;
using fuzz::require;

std::vector<std::string> withoutEmptyLines(const std::vector<std::string> &lines) {
    std::vector<std::string> kept;
    for (const std::string &line : lines)
        if (!line.empty())
            kept.push_back(line);
    return kept;
}

void lineList(const fs::path &folder, std::size_t size) {
    const fs::path file = folder / "makelrc.tmp";
    const std::size_t before = openFiles();
    const std::optional<std::vector<std::string>> items = readLineList(file);
    require(openFiles() == before, "the read leaves no file open");
    require(items.has_value(), "a regular file reads");
    for (const std::string &item : *items)
        require(item.find_first_of("\r\n") == std::string::npos, "an item is one line");

    const fs::path written = folder / "makelrc.sav";
    require(writeLineList(written, *items).ok(), "the items are written");
    require(readLineList(written) == items, "the written items read back as they were");

    // The tables of the LRC and the SRT maker, and a small one that short inputs overflow.
    static constexpr std::array<int, 3> Limits = {MaxTimedLines, MaxSrtLines, 3};
    const int limit = Limits[size % Limits.size()];
    bool cut = false;
    const std::vector<std::string> toTime = linesToTime(*items, limit, cut);
    require(static_cast<int>(toTime.size()) <= limit, "no more lines than the table holds");
    require(toTime.empty() || !toTime.front().empty(), "no empty line first");
    for (std::size_t i = 1; i < toTime.size(); ++i)
        require(!(toTime[i - 1].empty() && toTime[i].empty()), "no two empty lines in a row");
    if (!cut)
        require(withoutEmptyLines(toTime) == withoutEmptyLines(*items),
                "every line with text is timed unless the table is full");

    // LRC Maker step 2 hands the timed lines to step 3; a timing of no line it never hands over,
    // and step 3 takes such a file for one cut short.
    std::vector<TimedLine> timed;
    for (std::size_t i = 0; i < toTime.size(); ++i)
        timed.push_back({clockSample(static_cast<double>(i) * 61.37), toTime[i]});
    const fs::path timing = folder / "makelrc2.tmp";
    require(writeTimingFile(timing, timed).ok(), "the timing is written");
    const std::optional<std::vector<TimedLine>> handed = readTimingFile(timing);
    if (timed.empty()) {
        require(!handed, "a timing of no line does not read");
        return;
    }
    require(handed && handed->size() == timed.size(), "the timing reads back whole");
    for (std::size_t i = 0; i < timed.size(); ++i)
        require((*handed)[i].tag == timed[i].tag && (*handed)[i].text == timed[i].text,
                "each timed line reads back as it was");
}

bool sameTimedLines(const std::vector<TimedLine> &a, const std::vector<TimedLine> &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].tag == b[i].tag) || a[i].text != b[i].text)
            return false;
    return true;
}

// A time tag as the LRC tools read it: "[", two or more digits, ":", two digits below 60, ".",
// two digits, "]".
bool wellFormedTag(std::string_view tag) {
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t colon = tag.find(':');
    return colon != std::string_view::npos && colon >= 3 && tag.size() == colon + 7 &&
           tag.front() == '[' && digits(tag.substr(1, colon - 1)) &&
           digits(tag.substr(colon + 1, 2)) && tag[colon + 1] < '6' && tag[colon + 3] == '.' &&
           digits(tag.substr(colon + 4, 2)) && tag.back() == ']';
}

// A timed line whose LRC line the LRC tools read back as its own time and text: a standard tag
// of two-digit fields, a text that neither is empty nor starts with a further tag nor ends in "]"
// (the expansion gives such a line a blank at its end).
bool readsAsStandardTag(const TimedLine &line) {
    return line.tag.minutes <= 99 && !line.text.empty() && line.text.front() != '[' &&
           line.text.back() != ']';
}

void lrcTiming(const fs::path &folder) {
    const fs::path file = folder / "makelrc2.tmp";
    const std::size_t before = openFiles();
    const std::optional<std::vector<TimedLine>> timing = readTimingFile(file);
    require(openFiles() == before, "the read leaves no file open");
    // A damaged file does not read, and step 3 writes nothing from it.
    if (!timing)
        return;

    const fs::path written = folder / "written.tmp";
    require(writeTimingFile(written, *timing).ok(), "the timing is written");
    const std::optional<std::vector<TimedLine>> again = readTimingFile(written);
    require(again && sameTimedLines(*again, *timing),
            "the written timing reads back as the same lines");

    // The LRC lines of step 3, each with a well-formed tag, read by the LRC tools.
    std::vector<TagEntry> expected;
    LineWriter lrc;
    for (const TimedLine &line : *timing) {
        const std::string tag =
            formatTimeTag(line.tag.minutes, line.tag.seconds, line.tag.hundredths);
        require(wellFormedTag(tag), "every time tag of step 3 is well formed");
        if (readsAsStandardTag(line)) {
            lrc.line(tag + line.text);
            expected.push_back({static_cast<double>(line.tag.minutes),
                                static_cast<double>(line.tag.seconds),
                                static_cast<double>(line.tag.hundredths), line.text});
        }
    }
    TagExpansion how;
    how.capacity = 1 << 20;
    const std::optional<std::vector<CutTagEntry>> cut = expandTagLines(lrc.take(), how);
    require(cut.has_value(), "the LRC lines expand");
    const std::optional<std::vector<TagEntry>> read = readTagEntries(
        tagWorkFileText(*cut), static_cast<int>(cut->size()), TagFields::NumericValue);
    require(read == expected, "the LRC lines read back as their times and texts");
}

// The last line of a text that is not empty, "" when there is none. The text is read as lines
// that follow others, where a byte order mark is text.
std::string lastLineWithText(std::string_view text) {
    LineReader lines{"\r\n" + std::string(text)};
    std::string last;
    for (std::string_view line; lines.next(line);)
        if (!line.empty())
            last = line;
    return last;
}

// The file holds a position to 15 significant digits.
bool samePosition(const std::string &a, const std::string &b) {
    const double x = numericValue(a), y = numericValue(b);
    return x == y || std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y)) ||
           (std::isnan(x) && std::isnan(y));
}

void checkpointFile(const fs::path &folder) {
    const fs::path file = folder / "work.tkv";
    const std::size_t before = openFiles();
    const std::optional<std::string> text = readTextFile(file, Codec::forLocale());
    require(openFiles() == before, "the read leaves no file open");
    require(text.has_value(), "a regular file reads");
    const std::optional<Checkpoint> checkpoint = readCheckpoint(*text);
    if (!checkpoint)
        return;
    require(checkpoint->kind == 1 || checkpoint->kind == 2, "a known kind");
    if (checkpoint->kind == 1)
        return;
    const std::optional<int> counter = checkpointLineCounter(checkpoint->lineCounter);
    require(counter && *counter >= 0 && *counter <= kMaxDictationBlocks,
            "the line counter within a run's blocks");
    // A copy takes a byte order mark at its start for the file's mark, not for a line.
    require(checkpoint->workFile.starts_with(Utf8Bom) ||
                copiedLines(checkpoint->workFile) == checkpoint->workFile,
            "the work file's lines each end in CR LF");
    require(checkpoint->lastLine == lastLineWithText(checkpoint->workFile),
            "the last line is the work file's last with text");

    const fs::path saved = folder / "saved.tkv";
    require(writeTextFile(saved,
                          checkpointText(checkpoint->mediaPath, *counter,
                                         numericValue(checkpoint->position), checkpoint->workFile),
                          Codec::forLocale()) == WriteResult::Ok,
            "the checkpoint is saved");
    const std::optional<std::string> savedText = readTextFile(saved, Codec::forLocale());
    const std::optional<Checkpoint> again = savedText ? readCheckpoint(*savedText) : std::nullopt;
    require(again && again->kind == 2, "the saved checkpoint reads");
    require(again->mediaPath == checkpoint->mediaPath, "the media path reads back");
    require(checkpointLineCounter(again->lineCounter) == counter, "the line counter reads back");
    require(samePosition(again->position, checkpoint->position), "the position reads back");
    // Saved as a copy of srt.tmp, which the restore made of the checkpoint's lines.
    require(again->workFile == copiedLines(checkpoint->workFile),
            "the work file reads back as its copy");
    require(again->lastLine == lastLineWithText(again->workFile), "the last line reads back");
}

void srtWorkFile(const fs::path &folder) {
    const fs::path file = folder / "srt.tmp";
    const std::size_t before = openFiles();
    const std::optional<std::string> blocks = readTextFile(file, Codec::forLocale());
    require(openFiles() == before, "the read leaves no file open");
    require(blocks.has_value(), "a regular file reads");
    const std::string srt = copiedLines(*blocks);
    require(srt.starts_with(Utf8Bom) || copiedLines(srt) == srt, "a copy copied again is the same");
    const std::optional<Checkpoint> checkpoint =
        readCheckpoint(checkpointText("/media/talk, one.wav", 3, 12.5, *blocks));
    require(checkpoint && checkpoint->kind == 2, "the checkpoint of any work file reads");
    require(checkpoint->workFile == srt, "the checkpoint holds the work file as its SRT file");
    require(checkpoint->mediaPath == "/media/talk, one.wav" &&
                checkpointLineCounter(checkpoint->lineCounter) == 3 &&
                numericValue(checkpoint->position) == 12.5,
            "the checkpoint's header reads back");
}

} // namespace
} // namespace sorvanta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace sorvanta;
    static const std::string target = SORVANTA_FUZZ_TARGET;
    static Headless services;
    const fs::path folder = services.programFolder();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (target == "line_list") {
        fuzz::putBytes(folder / "makelrc.tmp", bytes);
        lineList(folder, size);
    } else if (target == "lrc_timing") {
        fuzz::putBytes(folder / "makelrc2.tmp", bytes);
        lrcTiming(folder);
    } else if (target == "checkpoint") {
        fuzz::putBytes(folder / "work.tkv", bytes);
        checkpointFile(folder);
    } else {
        fuzz::putBytes(folder / "srt.tmp", bytes);
        srtWorkFile(folder);
    }
    return 0;
}
