// The picker of LRC Maker Mode 2's step 2: the lines finished so far, one of which OK puts back
// into step 2's lyric box. It opens beside step 2 without blocking it.
#pragma once

#include "platform/form.h"

namespace sorvanta {

class FrmLrcMake_2_Lyric : public Form {
public:
    FrmLrcMake_2_Lyric();

    Label LblTimeTip;
    ListBox ListLrc;
    Button CmdOK;
    Button CmdCancel;

private:
    void load();
    void takeSelected();
};

} // namespace sorvanta
