// KSC: a karaoke script, settings statements first, then one karaoke.add( call per lyric line
// with its start, end, syllables and the duration of each syllable.
#include <array>
#include <limits>
#include <optional>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {

namespace {

// The prefix that makes a script line an entry; the line must also be longer than it, so settings
// statements and a bare prefix are skipped.
constexpr std::string_view AddCall = "karaoke.add(";

// The first three quoted fields after the call's opening; a doubled apostrophe inside a field is
// one apostrophe. Nullopt when fewer than three fields close on the line.
std::optional<std::array<std::string, 3>> quotedFields(std::string_view s) {
    // An apostrophe outside a field opens one; inside, it closes the field unless doubled.
    // Characters between fields, such as the comma and blank, are dropped, so 'a''b', 'c' gives
    // a'b and c.
    std::array<std::string, 3> fields;
    std::size_t count = 0;
    bool open = false;
    // Scanning stops once three fields have closed, so the fourth field, the timing list, is never
    // read.
    for (std::size_t i = 0; i < s.size() && count < fields.size(); ++i) {
        if (s[i] != '\'') {
            if (open)
                fields[count] += s[i];
        } else if (!open) {
            open = true;
        } else if (i + 1 < s.size() && s[i + 1] == '\'') {
            fields[count] += '\'';
            ++i;
        } else {
            open = false;
            ++count;
        }
    }
    if (count < fields.size())
        return std::nullopt;
    return fields;
}

// The escape that quotedFields undoes: it's is written as it''s.
std::string apostrophesDoubled(std::string_view s) {
    return replaceAll(s, "'", "''");
}

// Each ASCII letter and blank in brackets, an apostrophe as [''], every other character as it is.
void appendSyllables(LineWriter &out, std::string_view text) {
    // Goes byte by byte, so each byte of a multi-byte UTF-8 character is written unbracketed.
    // "Hi!" becomes [H][i]!, which readKSC turns back into Hi! by dropping the brackets.
    for (char c : text) {
        if (c == '\'') {
            out.add("['']");
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ') {
            const char syllable[] = {'[', c, ']'};
            out.add(std::string_view(syllable, 3));
        } else {
            out.add(std::string_view(&c, 1));
        }
    }
}

// The duration shared out evenly over the characters, what remains to the last one. False when a
// value leaves 32 bits.
bool appendTimingList(LineWriter &out, std::int64_t total, std::int64_t characters) {
    // Example: 1000 ms over 3 characters gives share 333 and last 334, written 333,333,334. A
    // negative total of -10 over 3 gives -4 and -2, as floorDiv rounds down.
    const std::int64_t share = floorDiv(total, characters);
    // The last value takes the remainder, so the list sums to total; with one character it is
    // total itself.
    const std::int64_t last = total - share * (characters - 1);
    for (std::int64_t v : {share, last})
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
    // The text is built once and repeated for every character but the last, which closes the list
    // without a comma.
    const std::string shareText = padded(share, 1) + ",";
    for (std::int64_t c = 1; c < characters; ++c)
        out.add(shareText);
    out.number(last);
    return true;
}

} // namespace

void Engine::readKSC(const std::filesystem::path &source) {
    read(Format::KSC, source, LineEnds::Any, [&](LineReader &in) {
        int n = 0;
        std::string_view line;
        while (in.next(line)) {
            if (line.size() <= AddCall.size() || !line.starts_with(AddCall))
                continue;
            Entry &e = slot(++n);
            // Only the first two fields are parsed as clocks; the third is the syllable text.
            const auto fields = quotedFields(line.substr(AddCall.size()));
            if (!fields || !parseClock((*fields)[0], 0, false, e.StartMin, e.StartSec, e.StartMs) ||
                !parseClock((*fields)[1], 0, false, e.EndMin, e.EndSec, e.EndMs))
                fail();
            std::string text = (*fields)[2];
            // Every bracket goes, undoing the marks that appendSyllables writes; with apostrophes
            // already undoubled, [''] comes back as '.
            std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
            e.Text = std::move(text);
        }
        LineCount = static_cast<std::int16_t>(n);
    });
}

void Engine::writeKSC(const std::filesystem::path &target) {
    write(Format::KSC, target, [&](LineWriter &out) {
        out.line("karaoke := CreateKaraokeObject;");
        out.line("karaoke.rows := 2;");
        out.line("karaoke.clear;");
        out.line("");
        // Singer and song name appear only when non-empty, with apostrophes doubled; the offset
        // line comes with any kept header.
        if (KeepHeader) {
            if (!Artist.empty())
                out.line("karaoke.singer := '" + apostrophesDoubled(Artist) + "';");
            if (!Title.empty())
                out.line("karaoke.songname := '" + apostrophesDoubled(Title) + "';");
            out.line("karaoke.TimeOffset := 0;");
        }
        for (std::string_view setting : {
                 "karaoke.AnimateBorderColor := RGB(255, 255, 255);",
                 "karaoke.AnimateColor := RGB(0, 0, 255);",
                 "karaoke.NormalBorderColor := RGB(0, 0, 0);",
                 "karaoke.NormalColor := RGB(255, 255, 255);",
                 "karaoke.TransparentColor := RGB(0, 128, 0);",
                 "karaoke.AnimateBorderThickness := 1;",
                 "karaoke.NormalBorderThickness := 1;",
                 "karaoke.Font('Arial', 24, false);",
                 "karaoke.Charset := 0;",
                 "karaoke.Width := 318;",
                 "karaoke.Height := 110;",
                 "karaoke.AutoSize := true;",
                 "karaoke.linespace := 4;",
                 "karaoke.Rows := 2;",
                 "karaoke.FirstAlignment := 0;",
                 "karaoke.FirstIndent := 30;",
                 "karaoke.NextAlignment := 1;",
                 "karaoke.NextIndent := 30;",
             })
            out.line(setting);
        out.line("");
        // The first start is never written as 000:00.000.
        if (LineCount >= 1 && Entries[1].StartMin == 0 && Entries[1].StartSec == 0 &&
            Entries[1].StartMs == 0)
            Entries[1].StartMs = 5;
        // An empty text is written as a blank.
        SharedRewrite writtenText([](const std::string &text) {
            return text.empty() ? std::string(" ") : breaksToBlanks(text);
        });
        for (int i = 1; i <= LineCount; ++i) {
            Entry &e = Entries[i];
            // The rewrite comes before the syllables and the count, so an empty text becomes one
            // blank: syllables [ ] and a timing list holding total alone.
            writtenText.rewrite(e.Text);
            // Field-by-field differences in 64 bits, so the fields need not be normalized: start
            // 0:01.500 and end 0:03.000 give 2000 - 500 = 1500.
            const std::int64_t total = (std::int64_t{e.EndMin} - e.StartMin) * 60000 +
                                       (std::int64_t{e.EndSec} - e.StartSec) * 1000 +
                                       (e.EndMs - e.StartMs);
            out.add("karaoke.add('");
            appendClock(out, e.StartMin, e.StartSec, e.StartMs, 3, 3);
            out.add("', '");
            appendClock(out, e.EndMin, e.EndSec, e.EndMs, 3, 3);
            out.add("', '");
            appendSyllables(out, e.Text.str());
            out.add("', '");
            if (!appendTimingList(out, total, static_cast<std::int64_t>(charCount(e.Text.str()))))
                fail();
            out.line("');");
        }
    });
}

} // namespace sorvanta
