// LRC: header tags, then lines with a run of time tags in front of their text.
#include <algorithm>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/numbers.h"
#include "engine/three_pass_sort.h"

namespace sorvanta {

namespace {

// Digits of the leading number of a text, blanks ignored as the numeric value ignores them.
int leadingDigits(std::string_view s) {
    int digits = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != ' ' && c != '\t' && c != '\n')
            break;
    }
    return digits;
}

// A tag that holds no time, such as [au:...], [length:...], [re:...] or [#:...]: its content
// begins with neither a digit, a blank, a sign nor a point.
bool isIdTag(std::string_view content) {
    const char c = content.empty() ? '\0' : content.front();
    return !(c >= '0' && c <= '9') && c != ' ' && c != '\t' && c != '+' && c != '-' && c != '.';
}

// Entries 1 to count in the order of the three passes by minutes, by seconds, by milliseconds:
// entries with equal starts end in the passes' order, not the file's.
void sortByStart(std::vector<Entry> &entries, int count) {
    std::vector<TimeKey<std::int32_t>> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        keys.push_back({entries[i].StartMin, entries[i].StartSec, entries[i].StartMs});
    const std::vector<std::size_t> order = threePassOrder(keys, [&](std::size_t a, std::size_t b) {
        return entries[a + 1].Text == entries[b + 1].Text;
    });
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (moved)
        reorder(entries.begin() + 1, order);
}

} // namespace

void Engine::readLRC(const std::filesystem::path &source) {
    // The content of one time tag: up to three numbers (seconds; minutes and seconds; hours,
    // minutes and seconds), then an optional fraction. One or two fraction digits count
    // hundredths with the 9-ms bias; three count milliseconds.
    const auto parseTag = [](std::string_view content, Entry &e) {
        const std::string tag = std::string(content) + ":";
        std::int16_t numbers[3] = {0, 0, 0};
        int count = 0;
        std::int16_t ms = 9;
        for (std::size_t i = 0, from = 0; i < tag.size(); ++i) {
            if (tag[i] != ':' && tag[i] != '.')
                continue;
            if (count == 3)
                fail();
            numbers[count++] = int16(numericValue(std::string_view(tag).substr(from, i - from)));
            from = i + 1;
            if (tag[i] == '.') {
                const std::string_view fraction = std::string_view(tag).substr(i + 1);
                const int digits = leadingDigits(fraction);
                const std::int16_t value = int16(numericValue(fraction));
                if (digits > 3)
                    fail();
                ms = digits == 3 ? value : int16(value * 10.0 + 9);
                break;
            }
        }
        e.StartMin = count == 3   ? int16(numbers[0] * 60.0 + numbers[1])
                     : count == 2 ? numbers[0]
                                  : 0;
        e.StartSec = numbers[count - 1];
        e.StartMs = ms;
    };

    read(Format::LRC, source, LineEnds::Any, [&](LineReader &in) {
        int k = 0;
        std::string_view line;
        while (in.next(line)) {
            // Header tags: characters 2 to 4 name the field; the value runs to the last character,
            // which is dropped whatever it is.
            if (byteOffset(line, 5) < line.size()) {
                const std::string_view kind = mid(line, 2, 3);
                const auto value = [&](long from) {
                    const long length = static_cast<long>(charCount(line)) - from;
                    if (length < 0)
                        fail();
                    return std::string(mid(line, from, length));
                };
                std::string *field = kind == "ti:"   ? &Title
                                     : kind == "ar:" ? &Artist
                                     : kind == "al:" ? &Album
                                     : kind == "by:" ? &Editor
                                                     : nullptr;
                if (field) {
                    *field = value(5);
                    continue;
                }
                if (kind == "tim") {
                    Duration = value(6);
                    continue;
                }
                if (kind == "off") {
                    Offset = numericValue(value(9));
                    if (!splitOffset(Offset))
                        fail();
                    continue;
                }
            }
            // The tag run: one entry per time tag, all with the text after the run.
            const int first = k + 1;
            std::string_view text;
            for (std::size_t p = 0; p < line.size();) {
                if (line[p] != '[') {
                    text = line.substr(p);
                    break;
                }
                // The content starts after the bracket, whatever stands there, so "[]" has no end.
                const std::size_t close = p + 2 <= line.size() ? line.find(']', p + 2) : line.npos;
                if (close == line.npos)
                    fail();
                const std::string_view content = line.substr(p + 1, close - p - 1);
                if (isIdTag(content)) {
                    // A line that begins with an ID tag holds the song's data and gives no entry;
                    // after time tags, such a tag is where the text begins.
                    if (p > 0)
                        text = line.substr(p);
                    break;
                }
                parseTag(content, slot(++k));
                p = close + 1;
            }
            if (first > k)
                continue; // no time tag, no entry
            // One text for all the line's entries, however many tags stand in front of it.
            Entries[first].Text.assign(text);
            for (int i = first + 1; i <= k; ++i)
                Entries[i].Text = Entries[first].Text;
        }
        sortByStart(Entries, k);
        deriveEnds(k);
        LineCount = static_cast<std::int16_t>(k);
    });
}

void Engine::writeLRC(const std::filesystem::path &target) {
    write(Format::LRC, target, [&](LineWriter &out) {
        if (KeepHeader) {
            out.headerLine("[ti:", Title, "]");
            out.headerLine("[ar:", Artist, "]");
            out.headerLine("[al:", Album, "]");
            out.headerLine("[by:", Editor, "]");
            out.headerLine("[tim:", Duration, "]");
        }
        for (int i = 1; i <= LineCount; ++i) {
            const Entry &e = Entries[i];
            out.add("[");
            appendClock(out, e.StartMin, e.StartSec, e.StartMs, 2, 2);
            out.add("]");
            out.lineWithBlanks(e.Text.str());
        }
    });
}

} // namespace sorvanta
