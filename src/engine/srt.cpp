// SRT and UTF: numbered blocks of a time line and text lines; times in milliseconds or frames.
#include <algorithm>

#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {

void Engine::readSRT(const std::filesystem::path &source) {
    const int frameRate = readFrameRate();
    // One side of a time line: hh:mm:ss,mmm (12 characters) or hh:mm:ss,ff in frames (11). A
    // point in the place of the comma of a 12-character side counts as the comma; a side with
    // no comma at all has no milliseconds.
    const auto parseSide = [frameRate](std::string_view side, std::int32_t &min, std::int32_t &sec,
                                       std::int16_t &ms) {
        const std::size_t length = charCount(side);
        const std::size_t pointAt = length == 12 ? byteOffset(side, 9) : side.npos;
        std::int16_t numbers[3] = {0, 0, 0};
        int count = 0;
        std::size_t from = 0;
        const auto close = [&](std::size_t at) {
            if (count == 3)
                fail();
            numbers[count++] = int16(numericValue(side.substr(from, at - from)));
            from = at + 1;
        };
        ms = 0;
        bool comma = false;
        for (std::size_t i = 0; i < side.size() && !comma; ++i) {
            comma = side[i] == ',' || (side[i] == '.' && i == pointAt);
            if (comma || side[i] == ':')
                close(i);
        }
        if (comma) {
            if (length == 12)
                ms = int16(numericValue(right(side, 3)));
            else if (length == 11 && frameRate > 0)
                ms = int16(intFloor(1000.0 / frameRate * numericValue(right(side, 2))));
            else
                fail();
        } else if (from < side.size()) {
            close(side.size());
        }
        min = int16(numbers[0] * 60.0 + numbers[1]);
        sec = numbers[2];
    };

    read(Format::SRT, source, LineEnds::Any, [&](LineReader &in) {
        int highest = 0;
        std::string_view line;
        while (in.next(line)) {
            if (isBlank(line))
                continue; // an extra empty line between blocks or at the end
            const int n = int16(numericValue(line));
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
            e.Text = line;
            while (in.next(line) && !isBlank(line)) {
                e.Text += LineBreak;
                e.Text += line;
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
    const auto time = [&](std::int32_t min, std::int32_t sec, std::int16_t ms) {
        out.number(floorDiv(min, 60), 2);
        out.add(":");
        out.number(mod(min, 60), 2);
        out.add(":");
        out.number(sec, 2);
        out.add(",");
        fraction(ms);
    };
    out.reserve(static_cast<std::size_t>(count) * 64);
    for (int i = 1; i <= count; ++i) {
        const Entry &e = entries[i];
        out.number(i);
        out.end();
        time(e.StartMin, e.StartSec, e.StartMs);
        out.add(" --> ");
        time(e.EndMin, e.EndSec, e.EndMs);
        out.end();
        std::string_view text = e.Text;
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
        writeBlocks(out, Entries, LineCount, [&](std::int16_t ms) { out.number(ms, 3); });
    });
}

void Engine::writeSRTframe(const std::filesystem::path &target) {
    write(Format::SRT, target, [&](LineWriter &out) {
        writeBlocks(out, Entries, LineCount, [&](std::int16_t ms) {
            out.number(static_cast<std::int64_t>(intFloor(ms / 1000.0 * FrameRate)), 2);
        });
    });
}

} // namespace sorvanta
