// The conversion engine: one timed-text table with its options and status, and the readers and
// writers of every format as member functions (one source file per format).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace sorvanta {

// One line of a lyric or subtitle file. Minutes have the hours folded in; a reader stores what the
// file gives, so seconds and milliseconds are 0-59 and 0-999 only once normalised.
struct Entry {
    std::int32_t StartMin = 0;
    std::int32_t StartSec = 0;
    std::int16_t StartMs = 0;
    std::int32_t EndMin = 0;
    std::int32_t EndSec = 0;
    std::int16_t EndMs = 0;
    // Display lines separated by LineBreak; the entries of one lyric line share it.
    SharedText Text;
};

// The window that owns an engine. Single-file and batch conversion behave alike; subtitle timing
// reads frame times at a fixed 25 frames per second, reports its own messages and keeps one
// failure flag (ConvertFailed) for reading and writing.
enum class EngineKind { SingleFile, Batch, SubtitleTiming };

// Names a reader or writer for its failure message (engine/formats.h holds a row for each).
enum class Format { LRC, SRT, SSA, TXT, KSC, SMI, SNC, KRC, QLY };

// The two layouts of written SMI files: one line per caption, or the current and the next line in
// two colours.
enum class SmiLayout { SingleLine = 1, DualLine = 2 };

// The whole-file offset split into minutes, seconds and milliseconds of the same sign.
struct OffsetParts {
    std::int32_t minutes = 0;
    std::int16_t seconds = 0;
    std::int16_t ms = 0;
};
// nullopt when the offset is not finite or its whole minutes leave 32 bits.
std::optional<OffsetParts> splitOffset(double offset);
// Adds the parts to a time and normalises it; a time that would fall before 0 becomes 0:00.000.
void shiftTime(std::int32_t &min, std::int32_t &sec, std::int16_t &ms, const OffsetParts &by);
// A time as a writer prints it: normalised as shiftTime leaves it. A reader keeps what the file
// gives, such as 29 frames read at 25 frames a second as 1160 ms, and a field printed beyond its
// width is no time of the format.
struct PrintedTime {
    std::int32_t min = 0;
    std::int32_t sec = 0;
    std::int16_t ms = 0;
};
PrintedTime normalisedTime(std::int32_t min, std::int32_t sec, std::int16_t ms);
// A time in its fields' ranges already, as most tables hold them, is printed as it is.
inline PrintedTime printedTime(std::int32_t min, std::int32_t sec, std::int16_t ms) {
    if (min >= 0 && sec >= 0 && sec < 60 && ms >= 0 && ms < 1000)
        return {min, sec, ms};
    return normalisedTime(min, sec, ms);
}
// The end of an entry derived from the next entry's start: that start less `gapMs` (the readers'
// 9 ms), borrowing from the seconds and minutes so that no field is negative (never before
// 0:00.000).
void setEndBefore(Entry &e, const Entry &next, int gapMs = 9);
// The end of a last entry: `lastLineMs` after its start.
void setEndAfter(Entry &e, std::int64_t lastLineMs);

// The style of written SMI files: font, size as it is written, bold, italic, and the colours of
// the line shown (Color1), of the next line in the dual-line layout (Color2) and of the background
// (Color3), each "#" and six hexadecimal digits red, green, blue.
struct SmiStyle {
    std::string FontName = "Times New Roman";
    std::string FontSize = "16";
    bool FontBold = false;
    bool FontItalic = false;
    std::string Color1 = "#FFFFFF";
    std::string Color2 = "#6888E0";
    std::string Color3 = "#000000";
};

// Where the SMI writer takes its style from (the SMI options dialog); asked once per written file.
class SmiStyleSource {
public:
    virtual SmiStyle smiStyle() = 0;

protected:
    ~SmiStyleSource() = default;
};

class DeferredSyncs;

class Engine {
public:
    static constexpr int MaxEntry = 5000;
    // Frame rate of frame-counted SRT times read by the subtitle-timing instance.
    static constexpr int TimingFrameRate = 25;

    explicit Engine(EngineKind kind = EngineKind::SingleFile);

    // Timed-text table: slots 0 to MaxEntry; the content is entries 1 to LineCount.
    std::vector<Entry> Entries;
    std::int16_t LineCount = 0;
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Editor;
    std::string Duration; // raw text, as the source wrote it
    double Offset = 0;    // milliseconds

    // Options, set by the owning window before each conversion.
    std::int32_t LastLineMs = 0;
    std::int16_t FrameRate = 25;
    bool KeepHeader = false;
    bool KeepOffset = false;

    // Status: the message of the last failure, the failure flags and the window's error sink.
    std::string Message;
    bool ConvertFailed = false;
    bool WriteFailed = false;
    std::function<void()> ErrHandler;

    // Character set of the files this instance reads and writes.
    Codec Charset = Codec::forLocale();
    // The program's folder, where readers keep their work files; set by the owning window.
    std::filesystem::path ProgramFolder;
    // The style of written SMI files; without a source the writer uses the default style.
    SmiStyleSource *SmiStyles = nullptr;
    // Where the writers' new files leave their syncs for the end of a run of many conversions;
    // without it each save syncs before its rename.
    DeferredSyncs *NewFileSyncs = nullptr;

    // Empties the table as a conversion window does before each read: header fields, Offset,
    // LineCount, both flags and every slot. The message and the options stay.
    void clear();

    // Shifts the start and end times of entries 1 to LineCount by the offset in milliseconds.
    void doOffset(double offset);
    // Removes line feeds from the texts of entries 1 to LineCount.
    void check10();

    // Readers and writers, one source file per format.
    void readLRC(const std::filesystem::path &source);
    void writeLRC(const std::filesystem::path &target);
    void readSRT(const std::filesystem::path &source);
    void writeSRT(const std::filesystem::path &target);
    void writeSRTframe(const std::filesystem::path &target);
    void writeTXT(const std::filesystem::path &target);

    // SAMI captions of either layout; a work file in the program's folder holds the copied body.
    void readSMI(const std::filesystem::path &source);
    // Takes the line-break markers and the 9-ms start bias out of the table first.
    void writeSMI(const std::filesystem::path &target, SmiLayout layout);

    void readSSA(const std::filesystem::path &source);
    void writeSSA(const std::filesystem::path &target);
    void readSNC(const std::filesystem::path &source);
    void writeSNC(const std::filesystem::path &target);
    void readKSC(const std::filesystem::path &source);
    // Also changes the table: a first start at 0:00.000 becomes 0:00.005, an empty text a blank,
    // and line-break markers blanks.
    void writeKSC(const std::filesystem::path &target);
    void readKRC(const std::filesystem::path &source);
    void writeKRC(const std::filesystem::path &target);
    void readQLY(const std::filesystem::path &source);
    void writeQLY(const std::filesystem::path &target);

private:
    // The failure message of a reader (writing false) or writer of this instance.
    std::string failureMessage(Format format, bool writing) const;
    // Thrown inside a reader or writer body to end it with the failure steps.
    struct Failure {};
    [[noreturn]] static void fail() { throw Failure{}; }
    // A value for a 16-bit field, rounded; fails the operation outside the range.
    static std::int16_t int16(double v);
    // A value for a minute or second field, rounded to a whole number; fails outside 32 bits.
    static std::int32_t int32(double v);
    // The slot of entry n; fails the operation outside 0 to MaxEntry.
    Entry &slot(long n);

    // Opens the source and runs the body over its lines. Any failure (the file cannot be read, a
    // Failure or any other exception in the body) closes the source and reports the reader's
    // failure. The body sets LineCount at its end. A line stays only until the body reads the
    // next: a file in another character set than UTF-8 is read a piece at a time.
    void read(Format format, const std::filesystem::path &source, LineEnds ends,
              const std::function<void(LineReader &)> &body);
    // Runs the body, which passes the file on as it is made to a new file beside the target; that
    // file replaces the target only once it is complete, so that an output many times the size of
    // the table never stands whole in memory. Any failure, a character the file's character set
    // cannot hold included, leaves the target as it was and reports the writer's failure.
    void write(Format format, const std::filesystem::path &target,
               const std::function<void(LineWriter &)> &body);
    // The failure steps: the flag, the message, the sink.
    // `cause`: why a save failed, where it says (SaveOutcome::cause), shown after the message.
    void reportFailure(Format format, bool writing, std::string_view cause = {});

    // Ends of entries 1 to count - 1 from the next start, and of entry count LastLineMs after
    // its start.
    void deriveEnds(int count);
    // The song's data as the plain-text formats write it: "Song:", "Singer:", "Album:" and
    // "Editor:" lines with the header fields that are not empty.
    void songLines(LineWriter &out) const;
    // Frames per second of frame-counted SRT times as this instance reads them.
    int readFrameRate() const;

    EngineKind kind_;
};

} // namespace sorvanta
