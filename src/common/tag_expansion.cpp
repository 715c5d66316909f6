#include "common/tag_expansion.h"

#include "common/ini_file.h"
#include "engine/numbers.h"
#include "engine/text.h"
#include "engine/three_pass_sort.h"
#include "platform/services.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace sorvanta {

namespace {

// A line as its characters, counted from 1 as the tag rules count them.
class Chars {
public:
    explicit Chars(std::string_view line) {
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t n = charBytes(line, at);
            chars_.push_back(line.substr(at, n));
            at += n;
        }
    }
    long size() const { return static_cast<long>(chars_.size()); }
    // The character at a 1-based position; "" past either end.
    std::string_view at(long pos) const {
        return pos >= 1 && pos <= size() ? chars_[static_cast<std::size_t>(pos - 1)]
                                         : std::string_view();
    }
    bool is(long pos, std::string_view c) const { return at(pos) == c; }
    // `length` characters from `pos`, fewer at the end.
    std::string cut(long pos, long length) const {
        std::string out;
        for (long i = pos; i < pos + length && i <= size(); ++i)
            out += at(i);
        return out;
    }
    std::string from(long pos) const { return cut(pos, size() - pos + 1); }

private:
    std::vector<std::string_view> chars_;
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
std::vector<const TagForm *> extendedForms(const Chars &line) {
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
std::string tagField(double value) {
    const std::string digits = value == std::floor(value) && std::fabs(value) < 1e15
                                   ? std::to_string(static_cast<long long>(value))
                                   : shortestText(value);
    return (value < 10 ? "0" : "") + digits;
}

} // namespace

std::optional<std::vector<CutTagEntry>> expandTagLines(std::string_view fileText,
                                                       const TagExpansion &how) {
    std::vector<CutTagEntry> entries;
    bool shortTags = false;
    long textStart = 0; // 0: none found yet
    LineReader reader{std::string(fileText)};
    std::string_view text;
    while (reader.next(text)) {
        // A tag line without text gets the text " ".
        std::string prepared(text);
        if (!prepared.empty() && prepared.back() == ']')
            prepared += ' ';
        const Chars line(prepared);
        if (!line.is(1, "["))
            continue;
        if (line.size() < 2)
            return std::nullopt;
        if (!isDigit(line.at(2))) {
            if (how.headerLine)
                how.headerLine(prepared);
            continue;
        }
        if (line.is(7, "]"))
            shortTags = true;
        long found = 0;
        for (long k = 2; k <= line.size() && found == 0; ++k)
            if (line.is(k - 1, "]") && !line.is(k, "["))
                found = k;
        if (found != 0)
            textStart = found;
        else if (textStart == 0 && shortTags && how.textStartAtEnd)
            textStart = line.size();
        else if (textStart == 0)
            return std::nullopt;

        std::vector<const TagForm *> forms;
        if (shortTags)
            forms = {&Short};
        else if (how.forms == TagForms::Base)
            forms = {&Standard};
        else
            forms = extendedForms(line);
        const std::string lineText = line.from(textStart);
        for (const TagForm *form : forms) {
            // Only the "[" at each stride is tested: adjacent tags of one width share the text.
            for (long p = 1; line.is(p, "["); p += form->stride) {
                CutTagEntry entry;
                if (form->minutesLength == 0)
                    entry.minutes = workFileNumber(numericValue(line.cut(p + 1, 2)) * 60 +
                                                   numericValue(line.cut(p + 4, 2)));
                else
                    entry.minutes = line.cut(p + 1, form->minutesLength);
                entry.seconds = line.cut(p + form->secondsAt, 2);
                entry.hundredths = form->shortHundredths ? std::string(form->shortHundredths)
                                                         : line.cut(p + form->secondsAt + 3, 2);
                entry.text = lineText;
                if (static_cast<long>(entries.size()) >= how.capacity)
                    return std::nullopt;
                entries.push_back(std::move(entry));
            }
        }
    }
    return entries;
}

std::string tagWorkFileText(const std::vector<CutTagEntry> &entries) {
    LineWriter out;
    for (const CutTagEntry &entry : entries) {
        out.line(entry.minutes);
        out.line(entry.seconds);
        out.line(entry.hundredths);
        out.line(entry.text);
    }
    return out.take();
}

std::optional<std::vector<TagEntry>> readTagEntries(std::string_view workFileText, int count,
                                                    TagFields fields) {
    std::vector<TagEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
    LineReader reader{std::string(workFileText)};
    for (int i = 0; i < count; ++i) {
        std::string_view lines[4];
        for (std::string_view &line : lines)
            if (!reader.next(line))
                return std::nullopt;
        const std::optional<double> minutes = fieldValue(lines[0], fields, true);
        const std::optional<double> seconds = fieldValue(lines[1], fields, false);
        const std::optional<double> hundredths = fieldValue(lines[2], fields, false);
        if (!minutes || !seconds || !hundredths)
            return std::nullopt;
        entries.push_back({*minutes, *seconds, *hundredths, std::string(lines[3])});
    }
    return entries;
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

std::string timeTagOf(double minutes, double seconds, double hundredths) {
    return "[" + tagField(minutes) + ":" + tagField(seconds) + "." + tagField(hundredths) + "]";
}

std::string tagWorkFilePath(Services &services) {
    return programFilePath(services, TagWorkFile);
}

std::optional<int> expandTags(Services &services, const std::string &sourcePath,
                              const TagExpansion &how) {
    const Codec &codec = Codec::forLocale();
    const std::optional<std::string> source = readTextFile(sourcePath, codec);
    if (!source)
        return std::nullopt;
    const std::optional<std::vector<CutTagEntry>> entries = expandTagLines(*source, how);
    if (!entries)
        return std::nullopt;
    if (writeTextFile(tagWorkFilePath(services), tagWorkFileText(*entries), codec) !=
        WriteResult::Ok)
        return std::nullopt;
    return static_cast<int>(entries->size());
}

std::optional<std::vector<TagEntry>> loadTagEntries(Services &services, int count,
                                                    TagFields fields) {
    const std::optional<std::string> work =
        readTextFile(tagWorkFilePath(services), Codec::forLocale());
    if (!work)
        return std::nullopt;
    return readTagEntries(*work, count, fields);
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
