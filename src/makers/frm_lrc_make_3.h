// LRC Maker Mode 2, step 3: the target and the optional header fields; Finish writes the LRC file
// from the lines that step 2 handed over.
#pragma once

#include "platform/form.h"

#include <string>

namespace sorvanta {

// The lines that step 2 hands over, as a line list file in the program's folder. LRC Maker Mode 1
// uses a file of the same name for its own lines; each reader deletes it.
inline constexpr const char *DictationFileName = "makelrc.tmp";

class FrmLrcMake_3 : public Form {
public:
    FrmLrcMake_3();

    Label LblTip;
    TextBox TxtFile;
    Button CmdBrowse;
    Label Lbl1;
    TextBox Txt1;
    Label Lbl2;
    TextBox Txt2;
    Label Lbl3;
    TextBox Txt3;
    Label Lbl4;
    TextBox Txt4;
    Label LblTip2;
    Button CmdFinish;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void browse();
    void finish();

    bool StepDone = false;
};

} // namespace sorvanta
