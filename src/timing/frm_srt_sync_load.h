// Subtitle timing, step 1: the video to play, the subtitle to re-time and the target of the
// re-timed subtitle. Next checks the three paths, proves that the target can be written, and hands
// over to the timing window.
#pragma once

#include "platform/form.h"

namespace sorvanta {

class FrmSrtSync_load : public Form {
public:
    FrmSrtSync_load();

    Label LblTip;
    TextBox TxtFile;
    Button CmdBrowse;
    Label LblTipSrt;
    TextBox TxtFileSrt;
    Button CmdBrowseSrt;
    Label LblTipSave;
    TextBox TxtSave;
    Button CmdBrowseSave;
    Button CmdNext;
    Button CmdExit;
    FileDialog dlgCommonDialog1;
    FileDialog dlgCommonDialog3;

private:
    void load();
    // Shows the timing window after a hand-over, else the main window.
    void leave();
    // A name from the dialog into the box, the end of a long path in view.
    void browse(FileDialog &dialog, const char *title, const char *filter, TextBox &box);
    void next();
    void refuse(const char *message);

    bool handedOver_ = false;
};

} // namespace sorvanta
