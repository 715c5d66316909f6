#include "common/tag_expansion.h"

#include "common/ini_file.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "engine/three_pass_sort.h"
#include "platform/services.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace sorvanta {

namespace {

// The characters at the start of a line, counted from 1 as the tag rules count them. Only as many
// are found as the rules ask for, so that a long line costs no more than its tags.
class LineStart {
public:
    explicit LineStart(std::string_view line) : line_(line) {}
    // The character at a 1-based position; "" past either end.
    std::string_view at(long pos) {
        const std::size_t from = offset(pos);
        return pos >= 1 ? line_.substr(from, offset(pos + 1) - from) : std::string_view();
    }
    bool is(long pos, std::string_view c) { return at(pos) == c; }
    // `length` characters from `pos`, fewer at the end.
    std::string cut(long pos, long length) {
        const std::size_t from = offset(pos);
        return std::string(line_.substr(from, offset(pos + length) - from));
    }

private:
    // The byte where the character at `pos` starts; the line's size past its end.
    std::size_t offset(long pos) {
        if (pos < 1)
            return 0;
        while (static_cast<long>(starts_.size()) < pos && starts_.back() < line_.size())
            starts_.push_back(starts_.back() + charBytes(line_, starts_.back()));
        return static_cast<long>(starts_.size()) >= pos ? starts_[static_cast<std::size_t>(pos - 1)]
                                                        : line_.size();
    }

    std::string_view line_;
    std::vector<std::size_t> starts_{0};
};

// Where each field of a tag form stands, counted from the tag's "[".
struct TagForm {
    long minutesLength; // 0: the hour forms, hours at +1 and minutes at +4
    long secondsAt;
    const char *shortHundredths; // nullptr: two characters after the seconds' point
    long stride;
};

constexpr TagForm Standard{2, 4, nullptr, 10};
constexpr TagForm Short{2, 4, "0", 7};
constexpr TagForm LongMinute{3, 5, nullptr, 11};
constexpr TagForm Hour{0, 7, nullptr, 13};
constexpr TagForm ShortLongMinute{3, 5, "00", 8};
constexpr TagForm ShortHour{0, 7, "00", 10};

bool isDigit(std::string_view c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// The forms a line of the extended variant is expanded with, outside short-tag mode.
std::vector<const TagForm *> extendedForms(LineStart &line) {
    if (line.is(7, ".") && line.is(10, "]"))
        return {&Standard};
    std::vector<const TagForm *> forms;
    if (line.is(5, ":") && line.is(8, ".") && line.is(11, "]"))
        forms.push_back(&LongMinute);
    if (line.is(4, ":") && line.is(7, ":") && line.is(10, ".") && line.is(13, "]"))
        forms.push_back(&Hour);
    if (line.is(5, ":") && line.is(8, "]"))
        forms.push_back(&ShortLongMinute);
    if (line.is(4, ":") && line.is(7, ":") && line.is(10, "]"))
        forms.push_back(&ShortHour);
    return forms;
}

// A number and nothing else, blanks around it allowed.
std::optional<double> wholeTextNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // No "inf" or "nan": only digits make a number.
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits.empty() || !(isDigit(digits.substr(0, 1)) || digits.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> whole16(std::optional<double> value) {
    if (!value)
        return std::nullopt;
    const std::optional<std::int16_t> whole = roundInt16(*value);
    if (!whole)
        return std::nullopt;
    return static_cast<double>(*whole);
}

std::optional<double> fieldValue(std::string_view line, TagFields fields, bool isMinutes) {
    switch (fields) {
    case TagFields::NumericValue:
        return numericValue(line);
    case TagFields::Whole16:
        return whole16(isMinutes ? std::optional<double>(numericValue(line))
                                 : wholeTextNumber(line));
    case TagFields::Numbers:
        return wholeTextNumber(line);
    }
    return std::nullopt;
}

// A field of a time tag: "0" in front of a value below 10.
void appendTagField(std::string &out, double value) {
    if (value < 10)
        out += '0';
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char digits[24];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
        out.append(digits, written.ptr);
    } else {
        out += shortestText(value);
    }
}

// The text start of a lyric line: the first character k from 2 on whose character k-1 is "]" and
// which is not "["; 0 when there is none. The brackets are single bytes that no longer character
// contains, so the search goes by bytes and counts the characters once.
long textStartOf(std::string_view line) {
    for (std::size_t at = 1; at < line.size(); ++at)
        if (line[at - 1] == ']' && line[at] != '[')
            return static_cast<long>(charCount(line.substr(0, at))) + 1;
    return 0;
}

void writeTagWorkEntry(LineWriter &out, const CutTagEntry &entry) {
    out.line(entry.minutes);
    out.line(entry.seconds);
    out.line(entry.hundredths);
    out.line(entry.text.str());
}

} // namespace

bool expandTagLines(LineReader &lines, const TagExpansion &how,
                    const std::function<void(const CutTagEntry &)> &take) {
    long count = 0;
    bool shortTags = false;
    long textStart = 0; // 0: none found yet
    std::string withBlank;
    for (std::string_view prepared; lines.next(prepared);) {
        // A tag line without text gets the text " ".
        if (prepared.ends_with(']')) {
            withBlank.assign(prepared);
            withBlank += ' ';
            prepared = withBlank;
        }
        LineStart line(prepared);
        if (!line.is(1, "["))
            continue;
        if (line.at(2).empty())
            return false;
        if (!isDigit(line.at(2))) {
            if (how.headerLine)
                how.headerLine(prepared);
            continue;
        }
        if (line.is(7, "]"))
            shortTags = true;
        if (const long found = textStartOf(prepared))
            textStart = found;
        else if (textStart == 0 && shortTags && how.textStartAtEnd)
            textStart = static_cast<long>(charCount(prepared));
        else if (textStart == 0)
            return false;

        std::vector<const TagForm *> forms;
        if (shortTags)
            forms = {&Short};
        else if (how.forms == TagForms::Base)
            forms = {&Standard};
        else
            forms = extendedForms(line);
        // Made once the line gives an entry, and shared by all of them.
        CutTagEntry entry;
        bool textMade = false;
        for (const TagForm *form : forms) {
            // Only the "[" at each stride is tested: adjacent tags of one width share the text.
            for (long p = 1; line.is(p, "["); p += form->stride) {
                if (form->minutesLength == 0)
                    entry.minutes = workFileNumber(numericValue(line.cut(p + 1, 2)) * 60 +
                                                   numericValue(line.cut(p + 4, 2)));
                else
                    entry.minutes = line.cut(p + 1, form->minutesLength);
                entry.seconds = line.cut(p + form->secondsAt, 2);
                entry.hundredths = form->shortHundredths ? std::string(form->shortHundredths)
                                                         : line.cut(p + form->secondsAt + 3, 2);
                if (!textMade)
                    entry.text = std::string(mid(prepared, textStart));
                textMade = true;
                if (count >= how.capacity)
                    return false;
                ++count;
                take(entry);
            }
        }
    }
    return true;
}

std::optional<std::vector<CutTagEntry>> expandTagLines(std::string_view fileText,
                                                       const TagExpansion &how) {
    std::vector<CutTagEntry> entries;
    LineReader lines{std::string(fileText)};
    if (!expandTagLines(lines, how, [&](const CutTagEntry &entry) { entries.push_back(entry); }))
        return std::nullopt;
    return entries;
}

std::string tagWorkFileText(const std::vector<CutTagEntry> &entries) {
    LineWriter out;
    for (const CutTagEntry &entry : entries)
        writeTagWorkEntry(out, entry);
    return out.take();
}

std::optional<std::vector<TagEntry>> readTagEntries(LineReader &workFile, int count,
                                                    TagFields fields) {
    std::vector<TagEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        std::string fieldLines[3];
        for (std::string &field : fieldLines) {
            std::string_view line;
            if (!workFile.next(line))
                return std::nullopt;
            field = line;
        }
        std::string_view text;
        if (!workFile.next(text))
            return std::nullopt;
        const std::optional<double> minutes = fieldValue(fieldLines[0], fields, true);
        const std::optional<double> seconds = fieldValue(fieldLines[1], fields, false);
        const std::optional<double> hundredths = fieldValue(fieldLines[2], fields, false);
        if (!minutes || !seconds || !hundredths)
            return std::nullopt;
        // The tags of one line follow one another in the work file, each with the line's text.
        const SharedText shared = !entries.empty() && entries.back().text.str() == text
                                      ? entries.back().text
                                      : SharedText(std::string(text));
        entries.push_back({*minutes, *seconds, *hundredths, shared});
    }
    return entries;
}

std::optional<std::vector<TagEntry>> readTagEntries(std::string_view workFileText, int count,
                                                    TagFields fields) {
    LineReader lines{std::string(workFileText)};
    return readTagEntries(lines, count, fields);
}

void sortTagEntries(std::vector<TagEntry> &entries) {
    std::vector<TimeKey<double>> keys;
    keys.reserve(entries.size());
    for (const TagEntry &e : entries)
        keys.push_back({e.minutes, e.seconds, e.hundredths});
    // Entries at one time with one text can't be told apart: the only equal numbers that differ,
    // 0 and -0, write the same tag.
    reorder(entries.begin(), threePassOrder(keys, [&](std::size_t a, std::size_t b) {
                return entries[a].text == entries[b].text;
            }));
}

// Put together in place: a tag is short enough to need no memory of its own.
std::string timeTagOf(double minutes, double seconds, double hundredths) {
    std::string tag = "[";
    appendTagField(tag, minutes);
    tag += ':';
    appendTagField(tag, seconds);
    tag += '.';
    appendTagField(tag, hundredths);
    tag += ']';
    return tag;
}

void writeTaggedLine(LineWriter &out, double minutes, double seconds, double hundredths,
                     const SharedText &text) {
    out.add(timeTagOf(minutes, seconds, hundredths));
    out.line(text.str());
}

std::string tagWorkFilePath(Services &services) {
    return programFilePath(services, TagWorkFile);
}

std::optional<int> expandTags(Services &services, const std::string &sourcePath,
                              const TagExpansion &how) {
    const Codec &codec = Codec::forLocale();
    TextFileLines source(sourcePath, codec);
    if (source.failed())
        return std::nullopt;
    TextFileWriter work(tagWorkFilePath(services), codec, TextFileWriter::ScratchFile{});
    LineWriter out(work);
    int count = 0;
    const bool expanded = expandTagLines(source, how, [&](const CutTagEntry &entry) {
        writeTagWorkEntry(out, entry);
        ++count;
    });
    if (!expanded || source.failed() || out.finish() != WriteResult::Ok)
        return std::nullopt;
    return count;
}

std::optional<std::vector<TagEntry>> loadTagEntries(Services &services, int count,
                                                    TagFields fields) {
    TextFileLines work(tagWorkFilePath(services), Codec::forLocale());
    std::optional<std::vector<TagEntry>> entries = readTagEntries(work, count, fields);
    if (work.failed())
        return std::nullopt;
    return entries;
}

std::optional<std::vector<TagEntry>> readSortedTagEntries(Services &services,
                                                          const std::string &sourcePath,
                                                          const TagExpansion &how,
                                                          TagFields fields) {
    const std::optional<int> count = expandTags(services, sourcePath, how);
    if (!count)
        return std::nullopt;
    std::optional<std::vector<TagEntry>> entries = loadTagEntries(services, *count, fields);
    if (entries)
        sortTagEntries(*entries);
    return entries;
}

void deleteTagWorkFile(Services &services) {
    std::error_code ignored;
    std::filesystem::remove(tagWorkFilePath(services), ignored);
}

} // namespace sorvanta
