// SAMI captions. The writer shows one line per SYNC, or in the dual-line layout the current and
// the next line in two colours; the reader reads either layout back through a work file.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/engine.h"
#include "engine/numbers.h"
#include "engine/save.h"

namespace sorvanta {
namespace {

constexpr std::string_view SyncStart = "sync start";
constexpr std::string_view WorkFile = "smicon.tmp";
constexpr std::int64_t ClosingSyncMs = 5000;

// The first line of the captions: "sync start" in any case from its second character on, however
// short the line (a SYNC tag alone on its line is the first SYNC line too).
bool isFirstSyncLine(std::string_view line) {
    return equalsNoCase(mid(line, 2, 10), SyncStart);
}

// Takes `part` off the front of the text; false, leaving the text, when it does not begin with it.
bool consume(std::string_view &text, std::string_view part) {
    if (!text.starts_with(part))
        return false;
    text.remove_prefix(part.size());
    return true;
}

// Takes the characters before the next "<" or ">" off the front of the text; false when what
// follows them is not `stop`, or when none follows.
bool consumeUntil(std::string_view &text, char stop) {
    const std::size_t at = text.find_first_of("<>");
    if (at == text.npos || text[at] != stop)
        return false;
    text.remove_prefix(at + 1);
    return true;
}

// Whether a SYNC line has the caption of the dual-line layout as this program writes it: the
// current and the next line in a colour each around a "<br>", and nothing after. Any other caption,
// a two-line caption of another tool included, is read the single-line way.
bool isDualLineCaption(std::string_view line) {
    const std::size_t syncEnd = line.find('>');
    if (syncEnd == line.npos)
        return false;
    std::string_view rest = line.substr(syncEnd + 1);
    if (!consume(rest, "<p class=MOLV>"))
        return false;
    for (std::string_view between : {"<br>", ""}) {
        if (!consume(rest, "<font color=") || !consumeUntil(rest, '>') ||
            !consumeUntil(rest, '<') || !consume(rest, "/font>") || !consume(rest, between))
            return false;
    }
    return rest.empty();
}

// Byte offset of the first of the two spellings of a tag in the line, npos when neither occurs.
std::size_t findEither(std::string_view line, std::string_view lower, std::string_view upper) {
    return std::min(line.find(lower), line.find(upper));
}

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}

// Milliseconds of a SYNC from the text that follows "sync start": blanks around "=" and quotes
// around the value are allowed, and a time before zero counts as zero.
double syncMs(std::string_view rest) {
    const auto skipBlanks = [&rest] {
        while (!rest.empty() && isBlankChar(rest.front()))
            rest.remove_prefix(1);
    };
    skipBlanks();
    if (!rest.empty() && rest.front() == '=')
        rest.remove_prefix(1);
    skipBlanks();
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        const char quote = rest.front();
        rest.remove_prefix(1);
        rest = rest.substr(0, rest.find(quote));
    }
    const double v = numericValue(rest);
    return v > 0 ? v : 0;
}

// A text as the file holds it: "&", "<" and ">" as entities, so that no reader takes them for
// markup.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The runs between the characters to escape are copied whole.
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '&' && c != '<' && c != '>')
            continue;
        out.append(text, from, at - from);
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        from = at + 1;
    }
    out.append(text, from);
    return out;
}

// The entities a caption may hold and what each stands for; "&nbsp;" is a plain blank.
constexpr std::pair<std::string_view, char> Entities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};

// The text with each entity, spelled exactly so, turned into its character, from left to right: an
// "&" that begins none stays, as files written before the writer escaped its texts hold it.
void appendUnescaped(std::string &out, std::string_view text) {
    for (std::size_t amp; (amp = text.find('&')) != text.npos;) {
        out += text.substr(0, amp);
        text.remove_prefix(amp);
        const auto *entity = std::find_if(std::begin(Entities), std::end(Entities),
                                          [&](const auto &e) { return text.starts_with(e.first); });
        if (entity == std::end(Entities)) {
            out += '&';
            text.remove_prefix(1);
        } else {
            out += entity->second;
            text.remove_prefix(entity->first.size());
        }
    }
    out += text;
}

std::string unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendUnescaped(out, text);
    return out;
}

// The caption as an entry's text: its entities as their characters, and a blank after it. Made in
// `text`, whose memory serves the next caption.
void makeCaptionText(std::string &text, std::string_view caption) {
    text.clear();
    appendUnescaped(text, caption);
    text += ' ';
}

// One line of the dual-line layout: its SYNC time and its two texts, each following a ">" that is
// followed by neither "<" nor a blank and running to the next "<". The line's last character
// belongs to no text.
struct DualLine {
    double ms = 0;
    std::string_view first, second;
};

// Byte offset of the last character of a text; 0 for an empty one. No lead byte lies inside a
// character, so the last one starts at the nearest lead byte whose sequence ends the text.
std::size_t lastCharAt(std::string_view s) {
    if (s.empty())
        return 0;
    std::size_t at = s.size() - 1;
    for (int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
         ++back)
        --at;
    return at + charBytes(s, at) == s.size() ? at : s.size() - 1;
}

DualLine splitDualLine(std::string_view line) {
    DualLine d;
    // A ">" must stand before the last character, and a text must end before it.
    const std::size_t last = lastCharAt(line);

    const std::size_t timeFrom = byteOffset(line, 12);
    std::size_t timeTo = line.find('>', timeFrom);
    if (timeTo == std::string_view::npos || timeTo >= last)
        timeTo = std::max(last, timeFrom);
    d.ms = syncMs(line.substr(timeFrom, timeTo - timeFrom));

    std::size_t scan = 0;
    const auto nextText = [&]() -> std::string_view {
        for (; scan < last; ++scan) {
            if (line[scan] != '>' || line[scan + 1] == '<' || line[scan + 1] == ' ')
                continue;
            const std::size_t from = scan + 1;
            scan = std::min(line.find('<', from), last);
            return line.substr(from, scan - from);
        }
        return {};
    };
    d.first = nextText();
    d.second = nextText();
    return d;
}

// Rebuilds the distinct lines of the dual-line layout, where each line stands in two consecutive
// SYNCs: a text equal to one of the last two lines repeats it, and a fourth repeat means that the
// same text follows itself as a line of its own.
class DualRebuild {
public:
    void place(std::string_view text) {
        std::string t = unescaped(text);
        const std::size_t count = lines_.size();
        if (count >= 2) {
            for (std::size_t at : {count - 2, count - 1}) {
                if (lines_[at] != t)
                    continue;
                if (++repeats_[at] == 4)
                    append(std::move(t), 2);
                return;
            }
        }
        append(std::move(t), 1);
    }
    // The rebuilt lines in order: the first is the text of entry 1.
    std::vector<std::string> &lines() { return lines_; }

private:
    void append(std::string t, int repeats) {
        lines_.push_back(std::move(t));
        repeats_.push_back(repeats);
    }
    std::vector<std::string> lines_;
    std::vector<int> repeats_;
};

} // namespace

void Engine::readSMI(const std::filesystem::path &source) {
    const std::filesystem::path work = ProgramFolder / WorkFile;
    read(Format::SMI, source, LineEnds::Any, [&](LineReader &in) {
        // The captions, from the first SYNC line to the closing body tag, go to the work file as
        // they are read, and are read back from it a line at a time, so that neither copy stands
        // whole in memory beside the source.
        TextFileWriter workFile(work, Charset, TextFileWriter::ScratchFile{});
        LineWriter copy(workFile);
        std::string_view line;
        bool dual = false;
        while (in.next(line)) {
            if (!isFirstSyncLine(line))
                continue;
            dual = isDualLineCaption(line);
            copy.line(line);
            while (in.next(line)) {
                const std::size_t end = findEither(line, "</body>", "</BODY>");
                if (end == line.npos) {
                    copy.line(line);
                    continue;
                }
                if (end > 0)
                    copy.line(line.substr(0, end));
                break;
            }
            break;
        }
        if (copy.finish() != WriteResult::Ok)
            fail();
        TextFileLines body(work, Charset);

        // SYNC n starts entry n; the last SYNC only ends the entry before it, so one SYNC beyond
        // the table's last slot is kept aside for that end.
        long syncs = 0;
        Entry beyond;
        const auto sync = [&](double ms) {
            if (++syncs > MaxEntry + 1)
                fail();
            Entry &e = syncs <= MaxEntry ? Entries[syncs] : beyond;
            const double min = std::floor(ms / 60000);
            const double sec = std::floor(ms / 1000) - min * 60;
            const double hundredths = std::floor(ms / 10) - min * 6000 - sec * 100;
            e.StartMin = int32(min);
            e.StartSec = static_cast<std::int32_t>(sec);
            e.StartMs = static_cast<std::int16_t>(hundredths * 10 + 9);
        };
        const auto setText = [&](long n, std::string text) {
            if (n <= MaxEntry)
                Entries[n].Text = std::move(text);
        };

        if (dual) {
            DualRebuild rebuilt;
            while (body.next(line)) {
                const DualLine d = splitDualLine(line);
                sync(d.ms);
                rebuilt.place(d.first);
                rebuilt.place(d.second);
                // As with the SYNCs, one line beyond the last slot pairs with the closing SYNC.
                if (rebuilt.lines().size() > MaxEntry + 1)
                    fail();
            }
            long n = 0;
            for (std::string &text : rebuilt.lines())
                setText(++n, std::move(text));
        } else {
            // Tags and captions as one stream: line ends add nothing.
            bool inTag = false;
            std::string tag, caption, text;
            const auto setCaption = [&] {
                if (syncs <= MaxEntry) {
                    makeCaptionText(text, caption);
                    Entries[syncs].Text.assign(text);
                }
            };
            const auto endTag = [&] {
                if (tag.size() > SyncStart.size() &&
                    equalsNoCase(std::string_view(tag).substr(0, SyncStart.size()), SyncStart)) {
                    setCaption();
                    caption.clear();
                    sync(syncMs(std::string_view(tag).substr(SyncStart.size())));
                } else if (equalsNoCase(tag, "br")) {
                    caption += LineBreak;
                }
                tag.clear();
            };
            while (body.next(line)) {
                while (!line.empty()) {
                    const std::size_t stop = line.find(inTag ? '>' : '<');
                    (inTag ? tag : caption) += line.substr(0, stop);
                    if (stop == line.npos)
                        break;
                    line.remove_prefix(stop + 1);
                    if (inTag)
                        endTag();
                    inTag = !inTag;
                }
            }
            setCaption();
        }
        if (body.failed())
            fail();

        for (long l = 1; l < syncs; ++l)
            setEndBefore(Entries[l], l + 1 <= MaxEntry ? Entries[l + 1] : beyond);
        LineCount = static_cast<std::int16_t>(syncs > 0 ? syncs - 1 : 0);
        std::error_code ignored;
        std::filesystem::remove(work, ignored);
    });
}

void Engine::writeSMI(const std::filesystem::path &target, SmiLayout layout) {
    write(Format::SMI, target, [&](LineWriter &out) {
        SharedRewrite withBlanks([](const std::string &text) { return breaksToBlanks(text); });
        for (long i = 1; i <= LineCount; ++i) {
            Entry &e = slot(i);
            withBlanks.rewrite(e.Text);
            e.StartMs = int16(e.StartMs - 9.0);
        }
        // A start that the bias would put before zero is written as zero.
        const auto syncTime = [&](long i) {
            const Entry &e = Entries[i];
            const std::int64_t ms =
                std::int64_t{e.StartMin} * 60000 + std::int64_t{e.StartSec} * 1000 + e.StartMs;
            return ms > 0 ? ms : 0;
        };

        const SmiStyle style = SmiStyles ? SmiStyles->smiStyle() : SmiStyle{};
        out.line("<SAMI>");
        out.line("<head>");
        if (KeepHeader && !(Title.empty() && Artist.empty() && Album.empty() && Editor.empty())) {
            out.line("<SAMIParam>");
            for (const auto &[name, value] :
                 {std::pair{"   Title     {", &Title}, std::pair{"   Artist    {", &Artist},
                  std::pair{"   Album     {", &Album}, std::pair{"   Editor    {", &Editor}}) {
                if (value->empty())
                    continue;
                out.add(name);
                out.add(*value);
                out.line("}");
            }
            out.line("</SAMIParam>");
        }
        out.line("<style type=\"text/css\"><!--");
        out.line("p     { background-color: " + style.Color3 + "; text-align: center; font-size: " +
                 style.FontSize + "pt; font-family: " + style.FontName + ";" +
                 (style.FontBold ? "font-weight: bold;" : "") +
                 (style.FontItalic ? "font-style: italic;" : "") + " }");
        out.line(".MOLV { name: Chinese; lang: ZH-CN;  sami_type: CC; }");
        out.line("--></style>");
        out.line("</head>");
        out.line("<body>");

        const auto caption = [&](long i, const std::string &color) {
            out.add("<sync start=");
            out.number(syncTime(i));
            out.add("><p class=MOLV><font color=");
            out.add(color);
            out.add(">");
        };
        if (layout == SmiLayout::SingleLine) {
            for (long i = 1; i <= LineCount; ++i) {
                caption(i, style.Color1);
                out.line(escaped(Entries[i].Text.str()));
            }
        } else {
            if (LineCount < 1)
                fail();
            static const std::string none;
            for (long i = 1; i <= LineCount; ++i) {
                const std::string &text = Entries[i].Text.str();
                const std::string &next = i < LineCount ? Entries[i + 1].Text.str() : none;
                const bool odd = i % 2 == 1;
                caption(i, odd ? style.Color1 : style.Color2);
                out.add(escaped(odd ? text : next));
                out.add("</font><br><font color=");
                out.add(odd ? style.Color2 : style.Color1);
                out.add(">");
                out.add(escaped(odd ? next : text));
                out.line("</font>");
            }
            // Clears the captions a while after the last one starts.
            out.add("<sync start=");
            out.number(syncTime(LineCount) + ClosingSyncMs);
            out.line("><p class=EGCC>\u3000");
        }
        out.line("</body>");
        out.line("</SAMI>");
    });
}

} // namespace sorvanta
