#pragma once

#include "platform/form.h"

namespace sorvanta {

// SRT Maker Mode 2, step 3: copies the blocks of srt.tmp into the SRT file the user names.
class FrmSrtMake_3 : public Form {
public:
    FrmSrtMake_3();

    Label LblTip;
    TextBox TxtFile;
    Button CmdBrowse;
    Button CmdFinish;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void browse();
    void finish();
    void queryUnload(bool &cancel);

    bool StepDone = false;
};

} // namespace sorvanta
