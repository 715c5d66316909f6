// LRC 1 line to 2: every line whose text is longer than a letter limit cut into pieces of at most
// that many characters, each with its own time tag, spread evenly over the time until the next
// line.
#pragma once

#include "common/tag_expansion.h"
#include "lrctools/lrc_file_boxes.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// The split file from the sorted entries; `limit` is a whole number of at least 2. The last entry
// lasts 10 seconds. Steps are worked out in single precision: a step of 10 s over three pieces is
// 3.33 s held as 3.3299999, so the pieces fall at +3.32 s and +6.64 s. Each text is cut in one
// pass, however long it is.
void splitLongLines(const std::vector<TagEntry> &entries, double limit, LineWriter &out);
std::string splitLongLines(const std::vector<TagEntry> &entries, double limit);

class FrmLrcSplit : public Form {
public:
    FrmLrcSplit();

    Label LblTitle;
    Label LblIn;
    TextBox Text1;
    Button CmdFile1;
    Label LblOut;
    TextBox Text2;
    Button CmdFile2;
    Label LblOptionTip;
    Label LblOpt;
    TextBox TxtLength;
    Label LblTip;
    Button CmdStart;
    Button CmdExit;
    FileDialog dlgCommonDialog1;
    FileDialog dlgCommonDialog2;

private:
    void load();
    void leave();
    void splitLines();
    // Empty when the run got through; else its message: RunFailure, and the cause that a failed
    // save gave.
    std::string split(double limit);

    // A run that cannot read its input or write its output says so.
    static constexpr const char *RunFailure = "Invalid LRC or Disk I/O Error";
    LrcFileBoxes files_{*this,
                        Text1,
                        Text2,
                        LblTip,
                        dlgCommonDialog1,
                        dlgCommonDialog2,
                        "LRC Lyrics File (*.lrc)|*.lrc",
                        RunFailure};
};

} // namespace sorvanta
