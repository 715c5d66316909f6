#pragma once

#include "platform/app.h"

namespace sorvanta {

// The hub: one button per tool in rows of three, and Options, About, Help and Exit below.
// A tool button shows its tool and hides this window; every way out of a tool shows it again.
// Options and About open beside it. Closing it ends the program at once.
class FrmMain : public Form {
public:
    FrmMain();

    Button CmdConvert;
    Button CmdBatch;
    Button CmdLrcMode1;
    Button CmdLrcMode2;
    Button CmdSrtSync;
    Button CmdSrtMode1;
    Button CmdSrtMode2;
    Button CmdSrtLoad;
    Button CmdLrcDivide;
    Button CmdLrcAdjust;
    Button CmdLrcSplit;
    Button CmdMultiLrc;
    Button CmdLrcShow;
    Button CmdOptions;
    Button CmdAbout;
    Button CmdHelp;
    Button CmdExit;
    Label LblReg;
    // "none", or "2" while a checkpoint is being restored.
    TextBox TxtStatus;
    FileDialog dlgCommonDialog1;

    // Shows the tool window F and steps aside, unless the tool closed itself while loading.
    template <class F> void showTool() {
        // A tool that closes itself while loading goes only once this scope has ended.
        EventScope scope(&app());
        F &tool = app().show<F>();
        if (tool.loaded())
            hide();
    }

private:
    void load();
    void openHelp();
};

} // namespace sorvanta
