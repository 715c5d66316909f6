/*
 * Holds the time arithmetic shared by the format readers and writers, and the engine's common
 * steps: clearing, the whole-table offset, failure messages and the read and write wrappers. A
 * format body runs inside read or write. int16, int32 and slot throw Failure on a bad value. The
 * wrapper catches that, or any other exception, and hands it to reportFailure, which sets a flag
 * and the message and calls the sink.
 */
#include "engine/engine.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/formats.h"
#include "engine/numbers.h"
#include "engine/save.h"

namespace sorvanta {

std::optional<OffsetParts> splitOffset(double offset) {
    // Each part is cut toward zero so all share the offset's sign: -61500 ms gives -1 minute, -1
    // second and -500 ms.
    const auto minutes = roundInt32(fix(offset / 60000));
    if (!minutes)
        return std::nullopt;
    const auto seconds = roundInt16(fix(offset / 1000) - *minutes * 60.0);
    if (!seconds)
        return std::nullopt;
    const auto ms = roundInt16(offset - *minutes * 60000.0 - *seconds * 1000.0);
    if (!ms)
        return std::nullopt;
    return OffsetParts{*minutes, *seconds, *ms};
}

void shiftTime(std::int32_t &min, std::int32_t &sec, std::int16_t &ms, const OffsetParts &by) {
    if (by.minutes == 0 && by.seconds == 0 && by.ms == 0 && min >= 0 && sec >= 0 && sec < 60 &&
        ms >= 0 && ms < 1000)
        return; // no offset, and a time in its fields' ranges already
    // Summed in milliseconds wide enough for any stored time plus any offset, then normalised.
    const std::int64_t total = (std::int64_t{min} + by.minutes) * 60000 +
                               (std::int64_t{sec} + by.seconds) * 1000 + ms + by.ms;
    if (total < 0) {
        min = sec = 0;
        ms = 0;
        return;
    }
    // Normalising 1:75.1500 gives a total of 136500 ms, so 2:16.500; minutes beyond 32 bits stop
    // at the largest value.
    min = static_cast<std::int32_t>(
        std::min<std::int64_t>(total / 60000, std::numeric_limits<std::int32_t>::max()));
    sec = static_cast<std::int32_t>(total / 1000 % 60);
    ms = static_cast<std::int16_t>(total % 1000);
}

PrintedTime normalisedTime(std::int32_t min, std::int32_t sec, std::int16_t ms) {
    PrintedTime t{min, sec, ms};
    // With an empty offset, shiftTime returns early only for a time already in range; any other
    // time is normalised.
    shiftTime(t.min, t.sec, t.ms, {});
    return t;
}

void setEndBefore(Entry &e, const Entry &next, int gapMs) {
    std::int32_t min = next.StartMin;
    std::int32_t sec = next.StartSec;
    // Held in 32 bits so the gap can take it below 0, and each field borrows once: a next start of
    // 1:00.005 gives 0:59.996.
    std::int32_t ms = next.StartMs - gapMs;
    if (ms < 0) {
        ms += 1000;
        --sec;
    }
    if (sec < 0) {
        sec += 60;
        --min;
    }
    if (min < 0)
        min = sec = ms = 0;
    e.EndMin = min;
    e.EndSec = sec;
    e.EndMs = static_cast<std::int16_t>(ms);
}

// floorDiv and mod keep the fields non-negative: a start of 0:59.800 with 500 ms gives 1:00.300.
void setEndAfter(Entry &e, std::int64_t lastLineMs) {
    const std::int64_t total = e.StartMs + lastLineMs;
    const std::int64_t sec = e.StartSec + floorDiv(total, 1000);
    e.EndMs = static_cast<std::int16_t>(mod(total, 1000));
    e.EndMin = static_cast<std::int32_t>(e.StartMin + floorDiv(sec, 60));
    e.EndSec = static_cast<std::int32_t>(mod(sec, 60));
}

// MaxEntry + 1 slots, so entry MaxEntry has a slot beside the unused slot 0.
Engine::Engine(EngineKind kind) : Entries(MaxEntry + 1), kind_(kind) {}

void Engine::clear() {
    Title.clear();
    Artist.clear();
    Album.clear();
    Editor.clear();
    Duration.clear();
    Offset = 0;
    LineCount = 0;
    ConvertFailed = false;
    WriteFailed = false;
    // Every slot is reset, not only entries 1 to LineCount.
    for (Entry &e : Entries) {
        e.StartMin = e.StartSec = e.EndMin = e.EndSec = 0;
        e.StartMs = e.EndMs = 0;
        e.Text.clear();
    }
}

void Engine::doOffset(double offset) {
    const auto parts = splitOffset(offset);
    // An offset that cannot be split leaves the table as it was and reports no failure.
    if (!parts)
        return;
    for (int i = 1; i <= LineCount; ++i) {
        Entry &e = Entries[i];
        shiftTime(e.StartMin, e.StartSec, e.StartMs, *parts);
        shiftTime(e.EndMin, e.EndSec, e.EndMs, *parts);
    }
}

void Engine::check10() {
    SharedRewrite withoutLineFeeds([](const std::string &text) {
        std::string out = text;
        std::erase(out, '\n');
        return out;
    });
    for (int i = 1; i <= LineCount; ++i)
        if (Entries[i].Text.str().find('\n') != std::string::npos)
            withoutLineFeeds.rewrite(Entries[i].Text);
}

std::string Engine::failureMessage(Format format, bool writing) const {
    // The timing window reports its own texts for the two formats it reads and writes.
    static constexpr const char *timingSrt[] = {"Error Reading SRT File!",
                                                "Error Writing SRT File!"};
    static constexpr const char *timingSsa[] = {"Error Reading SSA File!",
                                                "Error Writing SSA File!"};
    // Indexed by the bool: 0 for reading, 1 for writing.
    if (kind_ == EngineKind::SubtitleTiming && format == Format::SRT)
        return timingSrt[writing];
    if (kind_ == EngineKind::SubtitleTiming && format == Format::SSA)
        return timingSsa[writing];
    const FileFormat &f = formatOf(format);
    return writing ? f.writeFailure : f.readFailure;
}

const FileFormat *readerFormatFor(std::string_view name) {
    // Rows with an empty extension slot, such as TXT's, never match. The first matching row wins,
    // and both "srt" and "utf" lead to the SRT reader.
    const std::string ext = lowerAscii(right(name, 3));
    for (const FileFormat &f : Formats)
        for (std::string_view readExt : f.readExts)
            if (!readExt.empty() && readExt == ext)
                return &f;
    return nullptr;
}

std::int16_t Engine::int16(double v) {
    const auto r = roundInt16(v);
    if (!r)
        fail();
    return *r;
}

std::int32_t Engine::int32(double v) {
    const auto r = roundInt32(v);
    if (!r)
        fail();
    return *r;
}

Entry &Engine::slot(long n) {
    if (n < 0 || n > MaxEntry)
        fail();
    return Entries[static_cast<std::size_t>(n)];
}

void Engine::read(Format format, const std::filesystem::path &source, LineEnds ends,
                  const std::function<void(LineReader &)> &body) {
    // Catches Failure and anything else a body throws; only the return at the end of the try skips
    // the report.
    try {
        // A file whose bytes are its text is read whole, at once, the quickest way; beside the
        // table its text takes no more memory than the file. Another character set makes a text
        // up to twice or three times as long as the file's bytes, which beside the table would
        // take more than three times the file: such a file is decoded as it is read, a piece at
        // a time.
        if (Charset.passesThrough()) {
            std::optional<std::string> text = readTextFile(source, Charset);
            if (!text)
                fail();
            LineReader in(std::move(*text), ends);
            body(in);
        } else {
            TextFileLines in(source, Charset, ends);
            if (in.failed())
                fail();
            body(in);
            // Checked again after the body, since a file decoded piece by piece can fail part way
            // through.
            if (in.failed())
                fail();
        }
        return;
    } catch (...) {
    }
    reportFailure(format, false);
}

void Engine::write(Format format, const std::filesystem::path &target,
                   const std::function<void(LineWriter &)> &body) {
    std::string cause;
    try {
        TextFileWriter file(target, Charset, NewFileSyncs);
        LineWriter out(file);
        body(out);
        // Only a finish that reports Ok returns. The cause comes from the file only after such a
        // finish; an exception leaves it empty.
        if (out.finish() == WriteResult::Ok)
            return;
        cause = file.failureCause();
    } catch (...) {
    }
    reportFailure(format, true, cause);
}

void Engine::reportFailure(Format format, bool writing, std::string_view cause) {
    if (writing && kind_ != EngineKind::SubtitleTiming)
        WriteFailed = true;
    else
        ConvertFailed = true;
    Message = withFailureCause(failureMessage(format, writing), cause);
    if (ErrHandler)
        ErrHandler();
}

void Engine::deriveEnds(int count) {
    for (int i = 1; i < count; ++i)
        setEndBefore(Entries[i], Entries[i + 1]);
    // With a count of 0 nothing changes; with 1 only the last entry's end is set.
    if (count >= 1)
        setEndAfter(Entries[count], LastLineMs);
}

int Engine::readFrameRate() const {
    return kind_ == EngineKind::SubtitleTiming ? TimingFrameRate : FrameRate;
}

} // namespace sorvanta
