// LRC divide by duration: one LRC file into numbered part files that each cover a fixed interval,
// every time re-based to the start of its part.
#pragma once

#include "common/tag_expansion.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// The texts of the part files, from the sorted entries and a whole interval with its seconds below
// 60 and at least two minutes: an entry lies in the part whose end it does not pass (compared by
// minutes and seconds, the hundredths not counted) and is written at its time less the start of
// that part. An interval without entries gives an empty part; no entries give one empty part.
std::vector<std::string> divideByInterval(const std::vector<TagEntry> &entries, double hours,
                                          double minutes, double seconds);

class FrmLrcDivide : public Form {
public:
    FrmLrcDivide();

    Label LblTitle;
    Label LblInTip;
    TextBox Text1;
    Button CmdFile1;
    Label LblOutTip;
    TextBox TxtSavePath;
    Button CmdSavePath;
    Label LblPrefixTip;
    TextBox TxtNamePrefix;
    Label LblOpt;
    TextBox TxtHour;
    Label LblHour;
    TextBox TxtMin;
    Label LblMin;
    TextBox TxtSec;
    Label LblSec;
    Button CmdStart;
    Button CmdExit;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void leave();
    void chooseInputLrc();
    void dropInput(const std::vector<std::string> &paths);
    void fillDivideTargets();
    void chooseOutputFolder();
    void divide();
    // The message of the first check the boxes fail; "" when they pass.
    std::string refusal() const;
    // The part files' names and texts, numbered from 1; false when the input can't be read or
    // expanded.
    bool makeParts(std::vector<std::string> &names, std::vector<std::string> &texts);
    // Ends the program after the window has closed.
    void endRun(const std::string &message, Icon icon);
};

} // namespace sorvanta
