// SNC: a time line per lyric line, "⑩" and HHMMSSCC, then the line's text on the next line.
#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {

namespace {

constexpr std::string_view TimeMark = "\u2469"; // ⑩
constexpr std::string_view EndMark = "\u247F";  // ⑿

} // namespace

void Engine::readSNC(const std::filesystem::path &source) {
    read(Format::SNC, source, LineEnds::Any, [&](LineReader &in) {
        int n = 0;
        std::string_view line;
        while (in.next(line)) {
            if (!line.starts_with(TimeMark))
                continue;
            Entry &e = slot(++n);
            // mid counts characters from 1, so the one-character mark is position 1 and HHMMSSCC
            // sits at 2 to 9; "⑩01023045" gives StartMin 62, StartSec 30 and StartMs 45*10+9 =
            // 459.
            e.StartMin = int32(numericValue(mid(line, 2, 2)) * 60 + numericValue(mid(line, 4, 2)));
            e.StartSec = int32(numericValue(mid(line, 6, 2)));
            e.StartMs = int16(numericValue(mid(line, 8, 2)) * 10 + 9);
            // A time line with no line after it fails the read.
            if (!in.next(line))
                fail();
            e.Text.assign(line);
        }
        // The file carries only start times; deriveEnds works over the n entries read.
        deriveEnds(n);
        LineCount = static_cast<std::int16_t>(n);
    });
}

void Engine::writeSNC(const std::filesystem::path &target) {
    write(Format::SNC, target, [&](LineWriter &out) {
        for (int i = 1; i <= LineCount; ++i) {
            const Entry &e = Entries[i];
            const PrintedTime t = printedTime(e.StartMin, e.StartSec, e.StartMs);
            out.add(TimeMark);
            // Total minutes are split back into hours and minutes: 62 becomes 01 and 02.
            out.number(floorDiv(t.min, 60), 2);
            out.number(mod(t.min, 60), 2);
            out.number(t.sec, 2);
            // Milliseconds return to centiseconds: 459 becomes 45.
            out.number(floorDiv(t.ms, 10), 2);
            out.line(EndMark);
            out.lineWithBlanks(e.Text.str());
        }
    });
}

} // namespace sorvanta
