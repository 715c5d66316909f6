// SSA: style sections, then an events section whose dialogue lines carry start, end and text.
#include <algorithm>
#include <optional>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/numbers.h"
#include "engine/program.h"

namespace sorvanta {

namespace {

// Where a column-layout dialogue line keeps its start, end and text (1-based, 0 when the Format
// line names none), and how many columns the Format line names.
struct SsaColumns {
    int start = 0;
    int end = 0;
    int text = 0;
    int count = 0;
};

bool isDialogue(std::string_view line) {
    return line.starts_with("Dialogue:");
}

// What follows the first ":" of a line; the whole line when it has none.
std::string_view afterColon(std::string_view line) {
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? line : line.substr(colon + 1);
}

std::string withoutBlanks(std::string_view s) {
    std::string out(s);
    std::erase(out, ' ');
    return out;
}

SsaColumns parseFormat(std::string_view line) {
    SsaColumns columns;
    std::string_view rest = afterColon(line);
    for (bool more = true; more;) {
        const std::size_t comma = rest.find(',');
        more = comma != std::string_view::npos;
        const std::string name = lowerAscii(withoutBlanks(rest.substr(0, comma)));
        ++columns.count;
        if (name == "start")
            columns.start = columns.count;
        else if (name == "end")
            columns.end = columns.count;
        else if (name == "text")
            columns.text = columns.count;
        if (more)
            rest.remove_prefix(comma + 1);
    }
    return columns;
}

// Column n (1-based) of the comma-separated fields; with `toEnd`, everything from the start of
// that column to the end. Empty for column 0 and for a column beyond the fields.
std::string_view column(std::string_view fields, int n, bool toEnd) {
    if (n < 1)
        return {};
    for (int i = 1; i < n; ++i) {
        const std::size_t comma = fields.find(',');
        if (comma == std::string_view::npos)
            return {};
        fields.remove_prefix(comma + 1);
    }
    return toEnd ? fields : fields.substr(0, fields.find(','));
}

// The older layout, found by "Marked=", the commas after it and "!Effect,". A line without
// "Marked=" is searched for its first comma from its sixth character from the end.
void splitMarked(std::string_view line, std::string &start, std::string &end,
                 std::string_view &text) {
    const long marked = instr(line, "Marked=");
    const long from = marked ? marked : static_cast<long>(charCount(line)) - 5;
    const long first = instr(line, ",", from);
    if (!first)
        return;
    start = mid(line, first + 1, 10);
    if (const long second = instr(line, ",", first + 1))
        end = mid(line, second + 1, 10);
    if (const long effect = instr(line, "!Effect,", first))
        text = mid(line, effect + 8);
}

// "\N" and "\n" become the line-break marker; override blocks in braces are dropped, and a block
// never closed drops the rest.
std::string ssaText(std::string_view raw) {
    const std::string text = replaceAll(raw, "\\N", LineBreak);
    std::string out;
    out.reserve(text.size());
    bool inBlock = false;
    for (char c : text) {
        if (inBlock)
            inBlock = c != '}';
        else if (c == '{')
            inBlock = true;
        else
            out += c;
    }
    return out;
}

// H:MM:SS.CC, read by the positions of one hour digit; false for a side too short to hold one.
bool readSsaTime(std::string_view side, std::int32_t &min, std::int32_t &sec, std::int16_t &ms) {
    if (charCount(side) < 8)
        return false;
    const std::string t = "0" + std::string(left(side, 7)) + "," + std::string(mid(side, 9)) + "0";
    return storeClock(numericValue(mid(t, 1, 2)) * 60 + numericValue(mid(t, 4, 2)),
                      numericValue(mid(t, 7, 2)), numericValue(mid(t, 10, 3)), min, sec, ms);
}

// H:MM:SS.CC, hours written in full; returns the end.
char *putSsaTime(char *p, std::int32_t min, std::int32_t sec, std::int16_t ms) {
    const PrintedTime t = printedTime(min, sec, ms);
    p = putPadded(p, t.min / 60, 1);
    *p++ = ':';
    p = putTwoDigits(p, static_cast<unsigned>(t.min % 60));
    *p++ = ':';
    p = putTwoDigits(p, static_cast<unsigned>(t.sec));
    *p++ = '.';
    return putTwoDigits(p, static_cast<unsigned>(t.ms / 10));
}

} // namespace

void Engine::readSSA(const std::filesystem::path &source) {
    read(Format::SSA, source, LineEnds::Any, [&](LineReader &in) {
        // The marked layout until a Format line names the columns; the last Format line decides.
        std::optional<SsaColumns> columns;
        std::string_view line;
        if (!in.next(line))
            fail();
        for (;;) {
            if (lowerAscii(line.substr(0, 6)) == "format")
                columns = parseFormat(line);
            if (isDialogue(line))
                break;
            // A file without any dialogue line holds no subtitle of this format.
            if (!in.next(line))
                fail();
        }
        for (int n = 1;; ++n) {
            Entry &e = slot(n);
            std::string start, end;
            std::string_view text;
            if (columns) {
                const std::string_view fields = afterColon(line);
                start = withoutBlanks(column(fields, columns->start, false));
                end = withoutBlanks(column(fields, columns->end, false));
                // A text in the last column runs to the end of the line, commas included.
                text = column(fields, columns->text, columns->text == columns->count);
            } else {
                splitMarked(line, start, end, text);
            }
            e.Text.assign(ssaText(text));
            if (!readSsaTime(start, e.StartMin, e.StartSec, e.StartMs) ||
                !readSsaTime(end, e.EndMin, e.EndSec, e.EndMs))
                fail();
            // Only dialogue lines give entries: comments and the other lines of the events are
            // skipped, and the heading of a later section ends the events.
            bool more;
            while ((more = in.next(line)) && !isDialogue(line)) {
                if (line.starts_with('[')) {
                    more = false;
                    break;
                }
            }
            if (!more) {
                LineCount = static_cast<std::int16_t>(n);
                return;
            }
        }
    });
}

void Engine::writeSSA(const std::filesystem::path &target) {
    write(Format::SSA, target, [&](LineWriter &out) {
        out.add("!Sorvanta created file (");
        out.add(WebAddress);
        out.line(")");
        out.line("[V4+ Styles]");
        out.line("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                 "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                 "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding");
        out.line("Style: Default,Arial,20,&H00FFFFFF,&HF0000000,&H00000000,&HF0000000,1,0,0,0,100,"
                 "100,0,0.00,1,1,0,2,30,30,10,134");
        out.line("");
        out.line("[Events]");
        out.line(
            "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text");
        // The line up to its text is put together in place, then added at once.
        constexpr std::string_view lead = "Dialogue: 0,";
        constexpr std::string_view fields = ",*Default,NTP,0000,0000,0000,,";
        char line[lead.size() + 2 * 32 + 1 + fields.size()];
        for (int i = 1; i <= LineCount; ++i) {
            const Entry &e = Entries[i];
            char *p = std::copy(lead.begin(), lead.end(), line);
            p = putSsaTime(p, e.StartMin, e.StartSec, e.StartMs);
            *p++ = ',';
            p = putSsaTime(p, e.EndMin, e.EndSec, e.EndMs);
            p = std::copy(fields.begin(), fields.end(), p);
            out.add(std::string_view(line, static_cast<std::size_t>(p - line)));
            out.lineReplaced(e.Text.str(), LineBreak, "\\N");
        }
    });
}

} // namespace sorvanta
