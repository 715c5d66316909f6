// QLY: a time line "mm:ss" per lyric line, then its text in pieces of at most 12 characters. A
// text that fits one piece ends in a line feed inside its line, which marks it complete.
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {

namespace {

constexpr long PieceLength = 12;

bool isTimeLine(std::string_view line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9' && charCount(line) == 5 &&
           mid(line, 3, 1) == ":";
}

} // namespace

void Engine::readQLY(const std::filesystem::path &source) {
    read(Format::QLY, source, LineEnds::KeepLoneLf, [&](LineReader &in) {
        int n = 0;
        // The pieces of a long text joined so far; lines before the first time line land in slot
        // 0, which no writer writes.
        std::string gathered;
        bool complete = false;
        std::string_view line;
        while (in.next(line)) {
            if (!isTimeLine(line)) {
                if (!complete)
                    gathered += line;
                continue;
            }
            if (!complete)
                Entries[n].Text = std::move(gathered);
            gathered.clear();
            Entry &e = slot(++n);
            e.StartMin = int32(numericValue(mid(line, 1, 2)));
            e.StartSec = int32(numericValue(mid(line, 4, 2)));
            e.StartMs = 9;
            if (!in.next(line))
                fail();
            const std::size_t lf = line.find('\n');
            complete = lf != std::string_view::npos;
            if (complete)
                e.Text.assign(line.substr(0, lf));
            else
                gathered = line;
        }
        if (!complete)
            Entries[n].Text = std::move(gathered);
        deriveEnds(n);
        LineCount = static_cast<std::int16_t>(n);
    });
}

void Engine::writeQLY(const std::filesystem::path &target) {
    write(Format::QLY, target, [&](LineWriter &out) {
        if (KeepHeader)
            songLines(out);
        for (int i = 1; i <= LineCount; ++i) {
            const Entry &e = Entries[i];
            appendClock(out, e.StartMin, e.StartSec, e.StartMs, 2, 0);
            out.end();
            const std::string text = breaksToBlanks(e.Text.str());
            std::string_view rest = text;
            if (charCount(rest) <= PieceLength) {
                out.add(rest);
                out.line("\n");
                continue;
            }
            // Pieces of 12 characters while more than 12 remain; the last piece has no line feed.
            for (std::size_t cut; (cut = byteOffset(rest, PieceLength + 1)) < rest.size();) {
                out.line(rest.substr(0, cut));
                rest.remove_prefix(cut);
            }
            out.line(rest);
        }
    });
}

} // namespace sorvanta
