// LRC 2 lines to 1: the lines of an LRC file in time order, each two neighbours merged into one
// line with one of their time tags.
#pragma once

#include "engine/text.h"
#include "lrctools/lrc_file_boxes.h"
#include "platform/form.h"

#include <string>
#include <string_view>

namespace sorvanta {

// The merged file from the lines of the sorted file: each two lines become one, the head (up to
// the first "]" after a "[") of the first line, or of the second when `secondTag`, then the text of
// the first, a blank and the text of the second. An odd last line stays as it is.
void mergeLinePairs(LineReader &sortedLines, bool secondTag, LineWriter &out);
std::string mergeLinePairs(std::string_view sortedLines, bool secondTag);

class FrmLrcAdjust : public Form {
public:
    FrmLrcAdjust();

    Label LblTitle;
    Label LblIn;
    TextBox Text1;
    Button CmdFile1;
    Label LblOut;
    TextBox Text2;
    Button CmdFile2;
    Label LblOptionTip;
    CheckBox Chkbl;
    Label LblTip;
    Button CmdStart;
    Button CmdExit;
    FileDialog dlgCommonDialog1;
    FileDialog dlgCommonDialog2;

private:
    void load();
    void leave();
    void toggleCaption();
    void mergeLines();
    // Empty when the run got through; else its message: RunFailure, and the cause that a failed
    // save gave.
    std::string merge(bool secondTag);

    // A run that cannot read its input or write its output says so.
    static constexpr const char *RunFailure = "Invalid LRC or disk I/O Error!";
    LrcFileBoxes files_{*this,
                        Text1,
                        Text2,
                        LblTip,
                        dlgCommonDialog1,
                        dlgCommonDialog2,
                        "LRC Lyrics Files (*.lrc)|*.lrc",
                        RunFailure};
};

} // namespace sorvanta
