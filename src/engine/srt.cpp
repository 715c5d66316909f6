// SRT and UTF: numbered blocks of a time line and text lines; times in milliseconds or frames.
#include <algorithm>

#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {

namespace {

// A block number alone on its line, blanks around it allowed.
bool isBlockNumber(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == line.npos)
        return false;
    const std::size_t last = line.find_last_not_of(" \t");
    return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(first),
                       line.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The lines of a file, where lines read ahead to look at them are given back. They are kept as
// copies: a file read in pieces keeps a line only until the next one is read.
class BlockLines {
public:
    explicit BlockLines(LineReader &in) : in_(in) {}
    bool next(std::string_view &line) {
        if (ahead_.empty())
            return in_.next(line);
        given_ = std::move(ahead_.back());
        ahead_.pop_back();
        line = given_;
        return true;
    }
    // Whether the next two lines are a block number and a time line; they stay to be read.
    bool blockFollows() {
        std::string_view line;
        if (!next(line))
            return false;
        std::string number(line);
        const bool hasTime = next(line);
        std::string time(hasTime ? line : std::string_view());
        const bool follows = hasTime && isBlockNumber(number) && time.find(" --> ") != time.npos;
        if (hasTime)
            ahead_.push_back(std::move(time));
        ahead_.push_back(std::move(number));
        return follows;
    }

private:
    LineReader &in_;
    std::vector<std::string> ahead_; // the line to read next is the last
    std::string given_;              // the line given back last, until the next is read
};

} // namespace

void Engine::readSRT(const std::filesystem::path &source) {
    const int frameRate = readFrameRate();
    // The number of a block: most are a few plain digits, read straight.
    const auto blockNumber = [](std::string_view line) {
        if (!line.empty() && line.size() <= 4 &&
            std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            int n = 0;
            for (const char c : line)
                n = n * 10 + (c - '0');
            return n;
        }
        return static_cast<int>(int16(numericValue(line)));
    };
    // One side of a time line: hh:mm:ss,mmm (12 characters) or hh:mm:ss,ff in frames (11). A
    // point in the place of the comma of a 12-character side counts as the comma; a side with
    // no comma at all gives whole seconds and no milliseconds.
    const auto parseSide = [frameRate](std::string_view side, std::int32_t &min, std::int32_t &sec,
                                       std::int16_t &ms) {
        std::int16_t numbers[3] = {0, 0, 0};
        std::size_t length = side.size();
        bool comma = false;
        // The usual form, all digits in their places, is read straight; its values always fit.
        const auto digit = [&](std::size_t i) { return side[i] >= '0' && side[i] <= '9'; };
        const auto value = [&](std::size_t i) { return side[i] - '0'; };
        const auto two = [&](std::size_t i) {
            return static_cast<std::int16_t>(value(i) * 10 + value(i + 1));
        };
        std::string_view fraction;
        if ((length == 12 || length == 11) && digit(0) && digit(1) && side[2] == ':' && digit(3) &&
            digit(4) && side[5] == ':' && digit(6) && digit(7) &&
            (side[8] == ',' || (side[8] == '.' && length == 12)) && digit(9) && digit(10) &&
            digit(length - 1)) {
            if (length == 12) {
                min = two(0) * 60 + two(3);
                sec = two(6);
                ms = static_cast<std::int16_t>(value(9) * 100 + two(10));
                return;
            }
            numbers[0] = two(0);
            numbers[1] = two(3);
            numbers[2] = two(6);
            comma = true;
            fraction = side.substr(9);
        } else {
            length = charCount(side);
            const std::size_t pointAt = length == 12 ? byteOffset(side, 9) : side.npos;
            int count = 0;
            std::size_t from = 0;
            const auto close = [&](std::size_t at) {
                if (count == 3)
                    fail();
                numbers[count++] = int16(numericValue(side.substr(from, at - from)));
                from = at + 1;
            };
            for (std::size_t i = 0; i < side.size() && !comma; ++i) {
                comma = side[i] == ',' || (side[i] == '.' && i == pointAt);
                if (comma || side[i] == ':')
                    close(i);
            }
            if (!comma && from < side.size())
                close(std::min(side.find('.', from), side.size()));
            fraction = right(side, length == 12 ? 3 : 2);
        }
        ms = 0;
        if (comma) {
            if (length == 12)
                ms = int16(numericValue(fraction));
            else if (length == 11 && frameRate > 0)
                ms = int16(intFloor(1000.0 / frameRate * numericValue(fraction)));
            else
                fail();
        }
        min = int16(numbers[0] * 60.0 + numbers[1]);
        sec = numbers[2];
    };

    read(Format::SRT, source, LineEnds::Any, [&](LineReader &file) {
        BlockLines in(file);
        int highest = 0;
        std::string_view line;
        while (in.next(line)) {
            if (isBlank(line))
                continue; // an extra empty line between blocks or at the end
            const int n = blockNumber(line);
            Entry &e = slot(n);
            if (!in.next(line))
                fail();
            const std::size_t arrow = line.find(" --> ");
            if (arrow == line.npos)
                fail();
            parseSide(line.substr(0, arrow), e.StartMin, e.StartSec, e.StartMs);
            parseSide(line.substr(arrow + 5), e.EndMin, e.EndSec, e.EndMs);
            if (!in.next(line))
                fail();
            std::string &text = e.Text.own();
            text = line;
            // A block without text, written with a single empty line after it: the empty line is
            // its text, and the block ends there when the next block follows at once.
            const bool ended = isBlank(line) && in.blockFollows();
            while (!ended && in.next(line) && !isBlank(line)) {
                text += LineBreak;
                text += line;
            }
            highest = std::max(highest, n);
        }
        LineCount = static_cast<std::int16_t>(highest);
    });
}

namespace {

// The blocks of an SRT file; `fraction` writes the part of a time after the comma.
template <class Fraction>
void writeBlocks(LineWriter &out, const std::vector<Entry> &entries, int count, Fraction fraction) {
    const auto time = [&](char *p, std::int32_t min, std::int32_t sec, std::int16_t ms) {
        const PrintedTime t = printedTime(min, sec, ms);
        p = putPadded(p, floorDiv(t.min, 60), 2);
        *p++ = ':';
        p = putPadded(p, mod(t.min, 60), 2);
        *p++ = ':';
        p = putPadded(p, t.sec, 2);
        *p++ = ',';
        return fraction(p, t.ms);
    };
    char line[160];
    for (int i = 1; i <= count; ++i) {
        const Entry &e = entries[i];
        out.number(i);
        out.end();
        char *p = time(line, e.StartMin, e.StartSec, e.StartMs);
        p = std::copy_n(" --> ", 5, p);
        p = time(p, e.EndMin, e.EndSec, e.EndMs);
        out.line(std::string_view(line, static_cast<std::size_t>(p - line)));
        std::string_view text = e.Text.str();
        for (std::size_t at; (at = text.find(LineBreak)) != text.npos;
             text.remove_prefix(at + LineBreak.size()))
            out.line(text.substr(0, at));
        out.line(text);
        out.end();
    }
}

} // namespace

void Engine::writeSRT(const std::filesystem::path &target) {
    write(Format::SRT, target, [&](LineWriter &out) {
        writeBlocks(out, Entries, LineCount,
                    [](char *p, std::int16_t ms) { return putPadded(p, ms, 3); });
    });
}

void Engine::writeSRTframe(const std::filesystem::path &target) {
    write(Format::SRT, target, [&](LineWriter &out) {
        writeBlocks(out, Entries, LineCount, [this](char *p, std::int16_t ms) {
            return putPadded(p, static_cast<std::int64_t>(intFloor(ms / 1000.0 * FrameRate)), 2);
        });
    });
}

} // namespace sorvanta
