// Write then read, for every format, over generated tables: sorted random times from 0 to the
// latest time each format carries, texts of words, blanks, line-break markers, multibyte
// characters, bytes that start no character and the characters that mean something in some
// format, 1 to 5000 entries. What reads back is what the format carries: times to its precision,
// texts up to its known losses. Then the edges of the 16-bit and 32-bit time fields, in files and
// in tables. Fixed seeds, so that a failure repeats.
#include <algorithm>
#include <limits>
#include <optional>
#include <random>

#include "engine_files.h"
#include "support/format_pairs.h"

namespace sorvanta {
namespace {

using testing::FormatPair;
using testing::formatPair;

constexpr std::int64_t MsPerMinute = 60000;

Time timeOf(std::int64_t ms) {
    return {static_cast<std::int32_t>(ms / MsPerMinute), static_cast<std::int32_t>(ms / 1000 % 60),
            static_cast<std::int16_t>(ms % 1000)};
}

std::int64_t msOf(const Time &t) {
    return t.min * MsPerMinute + t.sec * 1000LL + t.ms;
}

// The display lines of a text.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at; (at = text.find(LineBreak)) != text.npos;
         text.remove_prefix(at + LineBreak.size()))
        out.push_back(text.substr(0, at));
    out.push_back(text);
    return out;
}

bool holdsAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != text.npos;
}

// The text each format reads back from a written text; nullopt where a known loss of the format
// changes more than the text (the generator avoids those texts for that format).
using TextRule = std::optional<std::string> (*)(std::string_view);

// A text that begins with "[" continues the tag run.
std::optional<std::string> lrcText(std::string_view t) {
    std::string b = breaksToBlanks(t);
    return b.starts_with('[') ? std::nullopt : std::optional(b);
}
// A blank display line after the first ends the block.
std::optional<std::string> srtText(std::string_view t) {
    const auto lines = pieces(t);
    return std::any_of(lines.begin() + 1, lines.end(), isBlank) ? std::nullopt
                                                                : std::optional<std::string>(t);
}
// Override blocks are dropped and "\N" is a line break.
std::optional<std::string> ssaText(std::string_view t) {
    return holdsAny(t, "{") || t.find("\\N") != t.npos ? std::nullopt
                                                       : std::optional<std::string>(t);
}
// Brackets are the syllables' own; an empty text is written as one blank.
std::optional<std::string> kscText(std::string_view t) {
    std::string b = breaksToBlanks(t);
    if (holdsAny(b, "[]"))
        return std::nullopt;
    return b.empty() ? " " : b;
}
// A caption reads with a blank after it.
std::optional<std::string> smiSingleText(std::string_view t) {
    return breaksToBlanks(t) + " ";
}
// The dual layout finds a text by a ">" followed by neither "<" nor a blank.
std::optional<std::string> smiDualText(std::string_view t) {
    std::string b = breaksToBlanks(t);
    return b.empty() || b.starts_with(' ') ? std::nullopt : std::optional(b);
}
std::optional<std::string> sncText(std::string_view t) {
    return breaksToBlanks(t);
}
// A text ends at the next tag.
std::optional<std::string> krcText(std::string_view t) {
    std::string b = breaksToBlanks(t);
    return holdsAny(b, "<") ? std::nullopt : std::optional(b);
}
// A piece of a long text that looks like a time line starts an entry.
std::optional<std::string> qlyText(std::string_view t) {
    std::string b = breaksToBlanks(t);
    return charCount(b) > 12 && holdsAny(b, ":") ? std::nullopt : std::optional(b);
}

// The header fields each format reads back.
Header noHeader(const Header &) {
    return {};
}
Header allHeader(const Header &h) {
    return h;
}
Header krcHeader(const Header &h) {
    return {h.title, h.artist, h.album, h.editor, ""};
}

constexpr std::int32_t LastLineMs = 5000;

// What a format carries of a table.
struct Carrier {
    std::string_view pair;
    std::int64_t latestMs; // the latest time the format carries
    TextRule text;
    // A time reads back as the written time cut to `step` ms within its second, plus `bias`; a
    // step of 0 counts frames at the instance's frame rate.
    int step = 1;
    int bias = 0;
    // The writer moves every start by this much first, never below 0.
    int startShift = 0;
    // Ends written to the file; without, an entry ends 9 ms before the next start as read, and
    // the last entry `lastLasts` ms after its start.
    bool endsWritten = false;
    std::int64_t lastLasts = LastLineMs;
    // Entries written that the reader does not give back (the last SYNC only ends an entry).
    int lost = 0;
    // What the writer makes of a first start at 0:00.000.
    std::int16_t zeroFirstStartMs = 0;
    // Consecutive texts must differ: a text equal to one of the two before it is taken as a
    // repeat.
    bool distinctTexts = false;
    Header (*header)(const Header &) = noHeader;
};

constexpr std::int64_t Hour = 60 * MsPerMinute;
constexpr std::int64_t EndOfMinute = MsPerMinute - 1;
constexpr std::int64_t Int16Minutes = std::numeric_limits<std::int16_t>::max() * MsPerMinute;
constexpr std::int64_t Int32Minutes = std::numeric_limits<std::int32_t>::max() * MsPerMinute;

const Carrier Carriers[] = {
    {.pair = "lrc",
     .latestMs = Int16Minutes + EndOfMinute,
     .text = lrcText,
     .step = 10,
     .bias = 9,
     .header = allHeader},
    {.pair = "srt", .latestMs = 100 * Hour - 1, .text = srtText, .endsWritten = true},
    {.pair = "srt_frames",
     .latestMs = 100 * Hour - 1,
     .text = srtText,
     .step = 0,
     .endsWritten = true},
    {.pair = "ssa", .latestMs = 10 * Hour - 1, .text = ssaText, .step = 10, .endsWritten = true},
    {.pair = "ksc",
     .latestMs = Int32Minutes + EndOfMinute,
     .text = kscText,
     .endsWritten = true,
     .zeroFirstStartMs = 5},
    {.pair = "smi_single",
     .latestMs = Int32Minutes + EndOfMinute,
     .text = smiSingleText,
     .step = 10,
     .bias = 9,
     .startShift = -9,
     .lost = 1},
    // The closing SYNC stands 5000 ms after the last start as written.
    {.pair = "smi_dual",
     .latestMs = Int32Minutes + EndOfMinute - 5000,
     .text = smiDualText,
     .step = 10,
     .bias = 9,
     .startShift = -9,
     .lastLasts = 5000 - 9,
     .distinctTexts = true},
    {.pair = "snc", .latestMs = 100 * Hour - 1, .text = sncText, .step = 10, .bias = 9},
    {.pair = "krc", .latestMs = Int16Minutes + EndOfMinute, .text = krcText, .header = krcHeader},
    {.pair = "qly", .latestMs = 100 * MsPerMinute - 1, .text = qlyText, .step = 1000, .bias = 9},
};

// The pieces of generated texts: words, blanks and the marker; multibyte characters; bytes that
// start no character; what means something in one format or another.
constexpr std::string_view TextPieces[] = {
    "la",
    "Hello",
    "x",
    "I'm",
    " ",
    "  ",
    "\\n",
    "\t",
    "\xC3\xA9",
    "\xE4\xBD\xA0\xE5\xA5\xBD",
    "\xF0\x9F\x98\x80",
    "\xE3\x80\x80",
    "\xFF",
    "\xC3",
    "\xE4\xBD",
    "\x80",
    ",",
    "'",
    "[",
    "]",
    "<",
    ">",
    "{",
    "}",
    "&nbsp;",
    "&",
    ":",
    "\\N",
    "\"",
    "=",
    "07:30",
    "\xE2\x91\xA9",
};
// Header values: the same without the characters that structure a file.
constexpr std::string_view HeaderPieces[] = {
    "la", "Hello", " ", "I'm", "\xC3\xA9", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xFF", "\xE4\xBD", ":"};

class TableMaker {
public:
    explicit TableMaker(unsigned seed) : random_(seed) {}

    std::int64_t uniform(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }

    // 0, the latest time, the ends of seconds and minutes, or any time between.
    std::int64_t time(std::int64_t latest) {
        switch (uniform(0, 7)) {
        case 0:
            return uniform(0, std::min<std::int64_t>(999, latest));
        case 1:
            return latest - uniform(0, std::min<std::int64_t>(999, latest));
        case 2: {
            static constexpr int edges[] = {0, 9, 10, 990, 999, 59999};
            const std::int64_t t = uniform(0, latest / MsPerMinute) * MsPerMinute +
                                   edges[uniform(0, std::size(edges) - 1)];
            return std::min(t, latest);
        }
        default:
            return uniform(0, latest);
        }
    }

    template <std::size_t N> std::string text(const std::string_view (&from)[N]) {
        const auto count = uniform(0, 7) == 0 ? uniform(9, 30) : uniform(0, 8);
        std::string t;
        for (std::int64_t i = 0; i < count; ++i)
            t += from[uniform(0, N - 1)];
        return t;
    }

private:
    std::mt19937_64 random_;
};

struct Made {
    std::vector<Entry> entries; // 0-based
    Header header;
};

// A table the carrier can carry: sorted starts, ends after them, texts it carries.
Made makeTable(const Carrier &c, unsigned seed, int count) {
    TableMaker maker(seed);
    std::vector<std::int64_t> starts(static_cast<std::size_t>(count));
    for (auto &s : starts)
        s = maker.time(c.latestMs);
    std::sort(starts.begin(), starts.end());
    Made made;
    for (std::int64_t start : starts) {
        const Time s = timeOf(start);
        const Time e = timeOf(std::min(c.latestMs, start + maker.uniform(0, 10 * MsPerMinute)));
        std::string text;
        for (;;) {
            text = maker.text(TextPieces);
            const std::optional<std::string> read = c.text(text);
            if (!read)
                continue;
            const auto n = made.entries.size();
            const auto repeats = [&](std::size_t back) {
                return n >= back && c.text(made.entries[n - back].Text.str()) == read;
            };
            if (!c.distinctTexts || (!repeats(1) && !repeats(2)))
                break;
        }
        made.entries.push_back({s.min, s.sec, s.ms, e.min, e.sec, e.ms, text});
    }
    made.header = {maker.text(HeaderPieces), maker.text(HeaderPieces), maker.text(HeaderPieces),
                   maker.text(HeaderPieces), maker.text(HeaderPieces)};
    return made;
}

class RoundTrip : public EngineFiles, public ::testing::WithParamInterface<Carrier> {
protected:
    void load(const Made &made) {
        engine.clear();
        for (std::size_t i = 0; i < made.entries.size(); ++i)
            engine.Entries[i + 1] = made.entries[i];
        engine.LineCount = static_cast<std::int16_t>(made.entries.size());
        engine.Title = made.header.title;
        engine.Artist = made.header.artist;
        engine.Album = made.header.album;
        engine.Editor = made.header.editor;
        engine.Duration = made.header.duration;
    }

    // Writes the table with the carrier's writer and checks what its reader gives back.
    void writeAndReadBack(const Carrier &c, const Made &made) {
        const FormatPair &f = formatPair(c.pair);
        engine.LastLineMs = LastLineMs;
        load(made);
        const auto file = dir / ("table" + std::string(f.extension));
        f.write(engine, file);
        ASSERT_TRUE(reported.empty()) << reported.front();
        engine.clear();
        (engine.*f.read)(file);
        ASSERT_TRUE(reported.empty()) << reported.front();

        const int written = static_cast<int>(made.entries.size());
        ASSERT_EQ(engine.LineCount, written - c.lost);
        std::vector<std::int64_t> starts;
        for (int i = 0; i < written; ++i) {
            std::int64_t start = msOf(startOf(made.entries[static_cast<std::size_t>(i)]));
            if (i == 0 && start == 0)
                start = c.zeroFirstStartMs;
            starts.push_back(carried(c, start + c.startShift));
        }
        for (int i = 1; i <= engine.LineCount; ++i) {
            const auto at = static_cast<std::size_t>(i - 1);
            const Entry &want = made.entries[at];
            const Entry &got = engine.Entries[at + 1];
            const std::int64_t end = c.endsWritten ? carried(c, msOf(endOf(want)))
                                     : i < written ? std::max<std::int64_t>(starts[at + 1] - 9, 0)
                                                   : starts[at] + c.lastLasts;
            const std::string text = c.text(want.Text.str()).value();
            if (startOf(got) != timeOf(starts[at]) || endOf(got) != timeOf(end) ||
                got.Text != text) {
                ADD_FAILURE() << "entry " << i << ": read " << startOf(got) << " to " << endOf(got)
                              << " \"" << got.Text << "\", wanted " << timeOf(starts[at]) << " to "
                              << timeOf(end) << " \"" << text << "\" (written " << startOf(want)
                              << " to " << endOf(want) << " \"" << want.Text << "\")";
                break;
            }
        }
        EXPECT_EQ(headerOf(engine), engine.KeepHeader ? c.header(made.header) : Header{});
    }

    // A written time as it reads back.
    std::int64_t carried(const Carrier &c, std::int64_t written) const {
        const std::int64_t t = std::max<std::int64_t>(written, 0);
        const std::int64_t ms = t % 1000;
        const std::int64_t cut = c.step > 0 ? ms - ms % c.step : readFrames(ms);
        return t - ms + cut + c.bias;
    }

    // Milliseconds written as whole frames at the engine's frame rate and read back, counted
    // exactly.
    std::int64_t readFrames(std::int64_t ms) const {
        const std::int64_t rate = engine.FrameRate;
        return ms * rate / 1000 * 1000 / rate;
    }
};

TEST_P(RoundTrip, GivesBackWhatTheFormatCarries) {
    const Carrier &c = GetParam();
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int count : {1, 2, 3, 40, Engine::MaxEntry}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(count) +
                         " entries");
            engine.KeepHeader = seed != 3;
            engine.FrameRate = static_cast<std::int16_t>(seed == 2 ? 30 : 25);
            writeAndReadBack(c, makeTable(c, seed, count));
        }
    }
}

// A reader keeps the times a file gives: 29 frames read at 25 frames a second are 1160 ms. Every
// writer prints such a time as the time it is.
TEST_P(RoundTrip, WritesTimesBeyondTheirFieldsAsTheTimesTheyAre) {
    const Carrier &c = GetParam();
    engine.readSRT(std::filesystem::path(SORVANTA_TEST_DATA) / "frames-past-the-rate.srt");
    ASSERT_TRUE(reported.empty());
    ASSERT_EQ(startOf(engine.Entries[1]), (Time{0, 1, 1160}));
    Made made;
    made.entries.assign(engine.Entries.begin() + 1, engine.Entries.begin() + 1 + engine.LineCount);
    writeAndReadBack(c, made);
}

void PrintTo(const Carrier &c, std::ostream *os) {
    *os << c.pair;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RoundTrip, ::testing::ValuesIn(Carriers),
                         [](const auto &info) { return std::string(info.param.pair); });

// Each reader at the edge of a time field: the largest value it takes, and one beyond, which
// fails the read (none where no field of the format can leave its range).
struct FieldEdge {
    std::string_view pair;
    std::string atEdge;
    Time edgeStart;
    std::string beyondEdge;
};

constexpr auto Max32 = std::numeric_limits<std::int32_t>::max();

const FieldEdge FieldEdges[] = {
    {"lrc", "[32767:59.99]x", {32767, 59, 999}, "[32768:00.00]x"},
    // A side without a comma has whole seconds; its minutes are 16-bit.
    {"srt",
     "1\r\n546:07:00 --> 546:07:00\r\nx",
     {32767, 0, 0},
     "1\r\n546:08:00 --> 546:08:00\r\nx"},
    {"ssa",
     "Dialogue: Marked=0,9:59:59.99,9:59:59.99,Default,NTP,0000,0000,0000,!Effect,x",
     {599, 59, 990},
     ""},
    {"ksc",
     "karaoke.add('2147483647:59.999', '2147483647:59.999', '[x]', '0');",
     {Max32, 59, 999},
     "karaoke.add('2147483648:00.000', '2147483648:00.000', '[x]', '0');"},
    {"smi_single",
     "<sync start=128849018879999><p>x\r\n<sync start=128849018879999><p>y",
     {Max32, 59, 999},
     "<sync start=128849018880000><p>x\r\n<sync start=128849018880000><p>y"},
    {"smi_dual",
     "<sync start=128849018879999><p class=MOLV><font color=#FFFFFF>a</font><br>"
     "<font color=#6888E0>b</font>\r\n<sync start=0>",
     {Max32, 59, 999},
     "<sync start=128849018880000><p class=MOLV><font color=#FFFFFF>a</font><br>"
     "<font color=#6888E0>b</font>\r\n<sync start=0>"},
    {"snc",
     "\xE2\x91\xA9"
     "99595999\xE2\x91\xBF\r\nx",
     {5999, 59, 999},
     ""},
    {"krc",
     "<line begin=\"32767:59.999\">x</line>",
     {32767, 59, 999},
     "<line begin=\"32768:00.000\">x</line>"},
    {"qly", "99:59\r\nx\n", {99, 59, 9}, ""},
};

void PrintTo(const FieldEdge &e, std::ostream *os) {
    *os << e.pair;
}

class Edges : public EngineFiles, public ::testing::WithParamInterface<FieldEdge> {};

TEST_P(Edges, ReadsTheEdgeOfATimeFieldAndRefusesBeyond) {
    const FieldEdge &edge = GetParam();
    const FormatPair &f = formatPair(edge.pair);
    const std::string source = "in" + std::string(f.extension);
    (engine.*f.read)(put(source, edge.atEdge));
    ASSERT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(startOf(engine.Entries[1]), edge.edgeStart);
    if (edge.beyondEdge.empty())
        return;
    engine.clear();
    (engine.*f.read)(put(source, edge.beyondEdge));
    EXPECT_EQ(reported, std::vector{std::string(f.readFailure)});
}

INSTANTIATE_TEST_SUITE_P(EveryReader, Edges, ::testing::ValuesIn(FieldEdges),
                         [](const auto &info) { return std::string(info.param.pair); });

// Tables at the edges of their fields, as no reader gives them but a writer must survive: each
// writer writes them or reports its failure once, and what it wrote reads back or fails so.
TEST_F(RoundTrip, WritersSurviveFieldsAtTheirEdges) {
    constexpr auto max16 = std::numeric_limits<std::int16_t>::max();
    constexpr auto min16 = std::numeric_limits<std::int16_t>::min();
    constexpr auto min32 = std::numeric_limits<std::int32_t>::min();
    const Entry edges[] = {
        {Max32, 59, 999, Max32, 59, 999, "x"},
        {min32, 0, 0, min32, 0, 0, "x"},
        {0, Max32, max16, 0, Max32, max16, "x"},
        {0, min32, min16, 0, min32, min16, "x"},
        {-1, -1, -1, -2, -2, -2, ""},
        {0, 0, 0, Max32, 59, 999, std::string(70000, 'x')},
    };
    for (const FormatPair &f : testing::FormatPairs) {
        for (const Entry &edge : edges) {
            SCOPED_TRACE(std::string(f.name) + " at " + ::testing::PrintToString(startOf(edge)));
            reported.clear();
            engine.clear();
            engine.Entries[1] = {0, 1, 9, 0, 2, 9, "first"};
            engine.Entries[2] = edge;
            engine.LineCount = 2;
            engine.doOffset(-1);
            engine.check10();
            const auto file = dir / ("edge" + std::string(f.extension));
            f.write(engine, file);
            if (!reported.empty()) {
                EXPECT_EQ(reported, std::vector{std::string(f.writeFailure)});
                continue;
            }
            engine.clear();
            (engine.*f.read)(file);
            if (!reported.empty()) {
                EXPECT_EQ(reported, std::vector{std::string(f.readFailure)});
            }
        }
    }
    engine.Entries[1] = edges[5];
    engine.LineCount = 1;
    reported.clear();
    engine.writeTXT(dir / "edge.txt");
    EXPECT_TRUE(reported.empty());
}

} // namespace
} // namespace sorvanta
