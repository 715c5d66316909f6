// LRC Maker Mode 2, step 1: the audio file to make the LRC file against, previewed in the player.
// Next hands its path to step 2.
#pragma once

#include "platform/form.h"

namespace sorvanta {

class FrmLrcMake_1 : public Form {
public:
    FrmLrcMake_1();

    Label LblTip;
    TextBox TxtFile;
    Button CmdBrowse;
    Label LblTip2;
    MediaPlayer MediaPlayer1;
    Button CmdNext;
    Button CmdExit;
    FileDialog dlgCommonDialog1;

    bool StepDone = false;

private:
    void load();
    void browse();
    void next();
    // Step 2 after Next, else the main window.
    void leave();
};

} // namespace sorvanta
