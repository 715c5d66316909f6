#pragma once

#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// LRC Maker Mode 1, step 3: turns the timing of step 2 (makelrc2.tmp) into LRC lines when it
// loads, takes the optional header fields and writes the LRC file where the user chooses.
class FrmLrc_3 : public Form {
public:
    FrmLrc_3();

    Label LblTip;
    Label Lbl1;
    TextBox Txt1;
    Label Lbl2;
    TextBox Txt2;
    Label Lbl3;
    TextBox Txt3;
    Label Lbl4;
    TextBox Txt4;
    Label Lbl5;
    TextBox Txt5;
    Label Lbl6;
    Label LblOffsetTip;
    Button CmdClear;
    Button CmdFinish;
    FileDialog CommonDialog;

    // Each the LRC time tag of a timed line followed by its text, in the order of the timing.
    std::vector<std::string> LrcLines;
    bool StepDone = false;

private:
    void load();
    void readTimings();
    void clearFields();
    void finish();
    std::string lrcFileText() const;

    // Whether the timing file read whole at load; nothing is written from one that did not.
    bool timingRead_ = false;
};

// The "[offset:N]" value of the offset box: the leading number of the text (0 when it starts with
// none, or is too large to be finite) in plain decimal digits with a point, the shortest that read
// back as the number: "1e-5" gives 0.00001 and "1e20" gives 100000000000000000000.
std::string offsetText(const std::string &typed);

} // namespace sorvanta
