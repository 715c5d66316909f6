// How the LRC tools and the lyrics display read an LRC file: every lyric line gives one tag entry
// per time tag at its start, the entries pass through the work file lrccon.tmp in the program's
// folder, are read back into a table and put in time order.
#pragma once

#include "engine/text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

class Services;

// The work file every expansion writes and reads back; one tool works at a time, so all share it.
inline constexpr std::string_view TagWorkFile = "lrccon.tmp";

// Which tag forms a line may start with. Base: [mm:ss.xx], and [mm:ss] once a short tag was seen.
// Extended: also [mmm:ss.xx], [hh:mm:ss.xx], [mmm:ss] and [hh:mm:ss].
enum class TagForms { Base, Extended };

// How one user runs the expansion.
struct TagExpansion {
    TagForms forms = TagForms::Base;
    // The most entries the user's table holds; a file with more fails.
    int capacity = 5000;
    // In short-tag mode, a lyric line without a text start before any line had one takes its own
    // length as the text start instead of failing the file.
    bool textStartAtEnd = false;
    // Hears every header line ("[" then no digit) as read, after its "]" at the end got a blank.
    std::function<void(std::string_view line)> headerLine;
};

// One time tag of one lyric line, its fields as cut from the tag (the hour forms' minutes as a
// number with a blank on each side), and the line's text from its text start, which the entries of
// one line share.
struct CutTagEntry {
    std::string minutes;
    std::string seconds;
    std::string hundredths;
    SharedText text;

    bool operator==(const CutTagEntry &) const = default;
};

// Hands each entry of the file's lines to `take` in the order their tags were found; false when
// the file fails: a line that is "[" alone, a lyric line without a text start before any line had
// one, more entries than the capacity. The entries before the failure have been handed on.
bool expandTagLines(LineReader &lines, const TagExpansion &how,
                    const std::function<void(const CutTagEntry &)> &take);
// The entries of a file's text; nullopt when the file fails.
std::optional<std::vector<CutTagEntry>> expandTagLines(std::string_view fileText,
                                                       const TagExpansion &how);

// The work file's text: four lines per entry (minutes, seconds, hundredths, text), each ended by
// CR LF.
std::string tagWorkFileText(const std::vector<CutTagEntry> &entries);

// How the field lines are read back.
enum class TagFields {
    // The numeric value of each line: "05" is 5, "1:" is 1, "" is 0.
    NumericValue,
    // Whole 16-bit numbers: the minutes' numeric value, the seconds and hundredths must be numbers;
    // each rounded, ties to even. A value outside 16 bits or a field that is no number fails.
    Whole16,
    // Each line must be a number, blanks around it allowed; a line that is none fails.
    Numbers,
};

struct TagEntry {
    double minutes = 0;
    double seconds = 0;
    double hundredths = 0;
    SharedText text;

    bool operator==(const TagEntry &) const = default;
};

// The first `count` entries of a work file's lines; nullopt when a line is missing or a field
// fails. Neighbours with one text share it, as the entries of one line do.
std::optional<std::vector<TagEntry>> readTagEntries(LineReader &workFile, int count,
                                                    TagFields fields);
std::optional<std::vector<TagEntry>> readTagEntries(std::string_view workFileText, int count,
                                                    TagFields fields);

// In place, by minutes, then seconds, then hundredths, ascending. Entries with equal times end in
// the order that three exchange passes over all pairs leave them (one pass per field, each
// exchanging entries i < j whose field is out of order), which is not always their order in the
// file: the tools' outputs have always come out in that order, so it is kept exactly.
void sortTagEntries(std::vector<TagEntry> &entries);

// The LRC time tag of an entry's time: "[" minutes ":" seconds "." hundredths "]", each field with
// a "0" in front when it is below 10.
std::string timeTagOf(double minutes, double seconds, double hundredths);
// The line of an entry as the tools write it back: its time tag and its text.
void writeTaggedLine(LineWriter &out, double minutes, double seconds, double hundredths,
                     const SharedText &text);

// The work file named by the program's folder.
std::string tagWorkFilePath(Services &services);

// Expands the source file into the work file, reading the one and writing the other as it goes;
// the number of entries, nullopt when the source can't be read, the work file can't be written or
// the expansion fails (the work file then stays as it was).
std::optional<int> expandTags(Services &services, const std::string &sourcePath,
                              const TagExpansion &how);
// Reads the entries back from the work file, as it goes.
std::optional<std::vector<TagEntry>> loadTagEntries(Services &services, int count,
                                                    TagFields fields);
// The three steps in their order: expand, read back, sort. The work file stays for the caller to
// delete once its run succeeded, and stays behind after a failure.
std::optional<std::vector<TagEntry>> readSortedTagEntries(Services &services,
                                                          const std::string &sourcePath,
                                                          const TagExpansion &how,
                                                          TagFields fields);
// Removes the work file; a failure is ignored.
void deleteTagWorkFile(Services &services);

} // namespace sorvanta
