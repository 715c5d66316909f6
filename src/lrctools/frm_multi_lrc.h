// LRC combine: several LRC files joined into one printable text file, one section per file.
#pragma once

#include "common/tag_expansion.h"
#include "platform/form.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

// The four options of a run, as the boxes stood when it started.
struct CombineOptions {
    bool lineBreak = false;  // each line on a line of its own, not run together
    bool keepHeader = false; // the header information is written
    bool keepPath = false;   // the source path is written
    bool keepLabel = false;  // each lyric line keeps its time tag
};

// The header information of a header line: "Song:", "Singer:", "Album:" or "Editor:" by the two
// letters after its "[" (any case), then the line from its fifth character up to the next "]".
// nullopt for any other header (an offset, for one).
std::optional<std::string> headerInformation(std::string_view line);

// One source file's section of the combined text, with the filler written after it.
void combineSection(std::string_view path, const std::vector<std::string> &headers,
                    const std::vector<TagEntry> &entries, const CombineOptions &options,
                    std::string_view filler, LineWriter &out);
std::string combineSection(std::string_view path, const std::vector<std::string> &headers,
                           const std::vector<TagEntry> &entries, const CombineOptions &options,
                           std::string_view filler);

class FrmMultiLrc : public Form {
public:
    FrmMultiLrc();

    Label LblTitle;
    Label LblFilelist;
    ListBox ListIn;
    ListBox ListInShow;
    Button CmdOpen;
    Button CmdRemove;
    CheckBox Chkkh;
    CheckBox Chkbl;
    CheckBox Chklj;
    CheckBox ChkTime;
    Label LblOption;
    TextBox TxtLine;
    Label LblOut;
    TextBox TxtSavePath;
    Button CmdSaveBrowse;
    Label LblProgress;
    ProgressBar ProgressBar1;
    Button CmdStart;
    Button CmdExit;
    FileDialog CommonDialog1;
    FileDialog CommonDialog2;

private:
    void load();
    void leave();
    void toggleCaption(CheckBox &box);
    void addFiles();
    void addDroppedFiles(const std::vector<std::string> &paths);
    void removeFile();
    void dropOutput(const std::vector<std::string> &paths);
    void browseOutput();
    void combine();
    // The message that keeps a run from starting; "" when it may start.
    std::string refusal() const;
    // Reads the file and writes its section; false, with nothing written, when it can't be read.
    bool combineFile(const std::string &path, const CombineOptions &options,
                     const std::string &filler, LineWriter &out);
    void deleteWorkFiles();

    bool running_ = false;
    // Exit or the close box during a run: the run stops after the file in hand.
    bool stopAsked_ = false;
};

} // namespace sorvanta
