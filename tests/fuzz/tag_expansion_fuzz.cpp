// A libFuzzer target over the tag expansion of the LRC tools and the lyrics display. The input is
// the LRC file; its length chooses the variant (base or extended tag forms, the short-tag text
// start, the field kind read back, the table's capacity), so that an input repeats its run. The
// file is expanded through the work file as a tool does: a parse that fails fails the same way
// from the text alone, one that reads stays within the capacity and puts in the work file exactly
// the entries the text gives. The entries are read back and sorted and go through the writers of
// the LRC tools that read with that variant, whose LRC outputs are expanded again; the lyrics
// display reads the file of the base variant with its offset header. The entries that a tool
// writes back as the same tag and text are written as its lines are, and that file reads back to
// them. No step leaves a file open.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/tag_expansion.h"
#include "display/lyrics_file.h"
#include "engine/save.h"
#include "engine/text.h"
#include "fuzz/fuzz_files.h"
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

using fuzz::bytesOf;
using fuzz::openFiles;
using fuzz::require;

// A field that its time tag writes back as the same two digits.
bool twoDigits(double value) {
    return value >= 0 && value <= 99 && value == std::floor(value);
}

// An entry whose LRC line, time tag then text, expands to that entry again: a text that neither is
// empty nor starts with a further tag.
bool writesBackAsItself(const TagEntry &e) {
    return twoDigits(e.minutes) && twoDigits(e.seconds) && twoDigits(e.hundredths) &&
           !e.text.empty() && e.text.front() != '[';
}

bool inTimeOrder(const TagEntry &a, const TagEntry &b) {
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds;
    return a.hundredths <= b.hundredths;
}

// Expand, read back and sort the source as a tool does; nullopt when any step fails. The work file
// is checked against the text's own expansion.
std::optional<std::vector<TagEntry>> run(Headless &services, const fs::path &source,
                                         const TagExpansion &how, TagFields fields) {
    const fs::path work = tagWorkFilePath(services);
    std::error_code ignored;
    fs::remove(work, ignored);
    const std::size_t before = openFiles();
    const std::optional<int> count = expandTags(services, source.string(), how);
    require(openFiles() == before, "the expansion leaves no file open");
    const std::optional<std::vector<CutTagEntry>> cut =
        expandTagLines(*readTextFile(source, Codec::forLocale()), how);
    require(count.has_value() == cut.has_value(), "the file fails as its text does");
    if (!count)
        return std::nullopt;
    require(*count >= 0 && *count <= how.capacity, "at most the capacity's entries");
    require(static_cast<std::size_t>(*count) == cut->size(), "one entry per tag");
    require(bytesOf(work) == tagWorkFileText(*cut), "the work file holds the entries");

    std::optional<std::vector<TagEntry>> entries = loadTagEntries(services, *count, fields);
    require(openFiles() == before, "reading back leaves no file open");
    require(entries || fields != TagFields::NumericValue, "every field has a numeric value");
    if (!entries)
        return std::nullopt;
    require(entries->size() == cut->size(), "every entry reads back");
    for (std::size_t i = 0; i < cut->size(); ++i)
        require((*entries)[i].text == (*cut)[i].text, "the text reads back whole");
    sortTagEntries(*entries);
    for (std::size_t i = 1; i < entries->size(); ++i)
        require(inTimeOrder((*entries)[i - 1], (*entries)[i]), "the entries are in time order");
    return entries;
}

// Each LRC tool's output from the sorted entries, as the tool that reads with this variant writes
// it; every output that is an LRC file is expanded again.
void writeAsTheTools(const std::vector<TagEntry> &entries, const std::vector<std::string> &headers,
                     TagExpansion how, TagFields fields, std::size_t size) {
    how.capacity = 1 << 20;
    how.headerLine = nullptr;
    if (how.forms == TagForms::Base && fields == TagFields::NumericValue) {
        LineWriter sorted;
        for (const TagEntry &e : entries)
            sorted.line(timeTagOf(e.minutes, e.seconds, e.hundredths) + e.text);
        expandTagLines(mergeLinePairs(sorted.take(), size % 3 == 0), how);
        expandTagLines(splitLongLines(entries, size % 3 == 1 ? 2 : 15), how);
    } else if (fields == TagFields::Whole16) {
        static constexpr std::array<std::array<double, 3>, 3> Intervals = {
            {{0, 2, 0}, {0, 2, 30}, {1, 0, 59}}};
        const auto &[hours, minutes, seconds] = Intervals[size % Intervals.size()];
        for (const std::string &part : divideByInterval(entries, hours, minutes, seconds))
            expandTagLines(part, how);
    } else {
        CombineOptions options;
        options.lineBreak = size & 1;
        options.keepHeader = size & 2;
        options.keepPath = size & 4;
        options.keepLabel = size & 8;
        combineSection("/music/song.lrc", headers, entries, options, size & 16 ? "----" : "");
    }
}

// A time that moves by the offset as it is: whole fields in their ranges, an offset of at most a
// few days.
bool movesWhole(const TagEntry &e, double offset) {
    return e.minutes >= 0 && e.minutes == std::floor(e.minutes) && e.seconds >= 0 &&
           e.seconds < 60 && e.seconds == std::floor(e.seconds) && e.hundredths >= 0 &&
           e.hundredths < 100 && e.hundredths == std::floor(e.hundredths) &&
           std::fabs(offset) <= 1e9;
}

// The lyrics display reads the same file with the base variant and its offset header: within its
// table, without a file left open or its work file left behind, and, where every time moves
// whole, still in time order.
void readAsTheDisplay(Headless &services, const fs::path &source,
                      const std::vector<TagEntry> &entries, double offset) {
    const std::size_t before = openFiles();
    const std::optional<std::vector<LyricLine>> lines = readLyricsFile(services, source.string());
    require(openFiles() == before, "the display's read leaves no file open");
    if (!lines)
        return;
    require(lines->size() <= MaxLyricLines, "at most the display's table of lines");
    require(!fs::exists(tagWorkFilePath(services)), "the display removes the work file");
    bool whole = true;
    for (const TagEntry &e : entries)
        whole = whole && movesWhole(e, offset);
    if (!whole)
        return;
    for (std::size_t i = 1; i < lines->size(); ++i)
        require((*lines)[i - 1].time <= (*lines)[i].time, "the display's lines in time order");
}

} // namespace
} // namespace sorvanta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace sorvanta;
    static Headless services;
    const fs::path folder = services.programFolder();
    const fs::path source = folder / "source.lrc";
    fuzz::putBytes(source, std::string_view(reinterpret_cast<const char *>(data), size));

    static constexpr std::array<TagFields, 3> Kinds = {TagFields::NumericValue, TagFields::Whole16,
                                                       TagFields::Numbers};
    // The users' tables, and one small enough for short inputs to fill.
    static constexpr std::array<int, 4> Capacities = {5000, 4999, 4998, 3};
    TagExpansion how;
    how.forms = size % 2 == 0 ? TagForms::Base : TagForms::Extended;
    how.textStartAtEnd = size / 2 % 2 == 1;
    how.capacity = Capacities[size / 4 % Capacities.size()];
    std::vector<std::string> headers;
    double offset = 0;
    how.headerLine = [&headers, &offset](std::string_view line) {
        require(line.size() >= 2 && line.front() == '[', "a header line starts with [");
        if (std::optional<std::string> information = headerInformation(line))
            headers.push_back(std::move(*information));
        if (const OffsetHeader header = offsetHeader(line); header.kind == OffsetHeader::Offset)
            offset = header.milliseconds;
    };
    const TagFields fields = Kinds[size / 16 % Kinds.size()];

    const std::optional<std::vector<TagEntry>> entries = run(services, source, how, fields);
    if (!entries)
        return 0;
    writeAsTheTools(*entries, headers, how, fields, size);
    if (how.forms == TagForms::Base && fields == TagFields::NumericValue)
        readAsTheDisplay(services, source, *entries, offset);

    std::vector<TagEntry> kept;
    LineWriter lines;
    for (const TagEntry &e : *entries)
        if (writesBackAsItself(e)) {
            kept.push_back(e);
            lines.line(timeTagOf(e.minutes, e.seconds, e.hundredths) + e.text);
        }
    const fs::path written = folder / "written.lrc";
    require(writeTextFile(written, lines.take(), Codec::forLocale()) == WriteResult::Ok,
            "the tool's lines are written");
    how.capacity = 5000;
    how.headerLine = nullptr;
    const std::optional<std::vector<TagEntry>> again = run(services, written, how, fields);
    require(again.has_value(), "the written lines read");
    require(*again == kept, "the written lines read back as the entries they came from");
    deleteTagWorkFile(services);
    return 0;
}
