#pragma once

#include "platform/form.h"

namespace sorvanta {

// SRT Maker Mode 2, step 1: the audio or video file to dictate from, played as a preview. Next
// hands the file to step 2.
class FrmSrtMake_1 : public Form {
public:
    FrmSrtMake_1();

    Label LblTip;
    TextBox TxtFile;
    Button CmdBrowse;
    Label LblTip2;
    MediaPlayer MediaPlayer1;
    Button CmdNext;
    Button CmdExit;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void browse();
    void next();
    void leave();

    bool StepDone = false;
};

} // namespace sorvanta
