// KRC: a song block of header tags, then a lyric block of line tags that carry each line's start.
#include "engine/clock.h"
#include "engine/engine.h"

namespace sorvanta {

void Engine::readKRC(const std::filesystem::path &source) {
    read(Format::KRC, source, LineEnds::Any, [&](LineReader &in) {
        int n = 0;
        std::string_view line;
        while (in.next(line)) {
            // Each tag's name runs to the next ">", its content to the next "<" or the line's end.
            for (std::size_t open = line.find('<'); open != std::string_view::npos;) {
                const std::size_t close = line.find('>', open + 1);
                // A "<" without a later ">" ends the scan of the line.
                if (close == std::string_view::npos)
                    break;
                const std::string_view name = line.substr(open + 1, close - open - 1);
                // The next "<" is found first because it ends this tag's content; that position is
                // also where the next pass starts.
                open = line.find('<', close + 1);
                const std::string_view content = line.substr(
                    close + 1, open == std::string_view::npos ? open : open - close - 1);
                // Reaching the song or Lyric opening tag ends the scan of that line, so a tag
                // after it on the same line is not read. Closing tags such as "/title" match no
                // name and are passed over.
                if (name == "song" || name == "Lyric")
                    break;
                if (name == "title") {
                    Title = content;
                } else if (name == "singer") {
                    Artist = content;
                } else if (name == "album") {
                    Album = content;
                } else if (name == "name") {
                    Editor = content;
                } else if (name == "duration") {
                    Duration = content;
                } else if (name.starts_with("line begin=")) {
                    // The time stands between the two quote characters after "=".
                    const std::string_view quotedTime = mid(name, 13);
                    const std::string_view time =
                        left(quotedTime, static_cast<long>(charCount(quotedTime)) - 1);
                    // slot fails the read past MaxEntry entries.
                    Entry &e = slot(++n);
                    // A bias of 9 with 16-bit numbers: "01:02.34" is stored as 1 minute, 2 seconds
                    // and 349 ms.
                    if (!parseClock(time, 9, true, e.StartMin, e.StartSec, e.StartMs))
                        fail();
                    e.Text.assign(content);
                }
            }
        }
        deriveEnds(n);
        // n is at most MaxEntry, so it fits LineCount's 16 bits.
        LineCount = static_cast<std::int16_t>(n);
    });
}

void Engine::writeKRC(const std::filesystem::path &target) {
    write(Format::KRC, target, [&](LineWriter &out) {
        out.line("<song>");
        if (KeepHeader) {
            out.headerLine("<title>", Title, "</title>");
            out.headerLine("<singer>", Artist, "</singer>");
            out.headerLine("<album>", Album, "</album>");
            out.headerLine("<name>", Editor, "</name>");
        }
        out.line("</song>");
        out.line("");
        out.line("<Lyric>");
        for (int i = 1; i <= LineCount; ++i) {
            const Entry &e = Entries[i];
            out.add("<line begin=\"");
            // Minutes padded to two digits and the fraction in three-digit milliseconds;
            // line-break markers in the text are printed as blanks.
            appendClock(out, e.StartMin, e.StartSec, e.StartMs, 2, 3);
            out.add("\">");
            out.add(breaksToBlanks(e.Text.str()));
            out.line("</line>");
        }
        out.line("</Lyric>");
    });
}

} // namespace sorvanta
