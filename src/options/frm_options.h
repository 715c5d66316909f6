#pragma once

#include "platform/form.h"

#include <string>
#include <string_view>

namespace sorvanta {

// The user options. Loaded hidden at start-up, its controls are the options in memory: other
// windows read OptA2 with TxtOutPath, OptB1 and TxtMusic while it stays hidden. OK stores them
// and restarts the background music; Cancel and the close box forget what was changed.
class FrmOptions : public Form {
public:
    FrmOptions();

    Label Lbl1;
    OptionButton OptA1;
    OptionButton OptA2;
    TextBox TxtOutPath;
    Button CmdPathBrowse;
    Label Lbl2;
    OptionButton OptB1;
    OptionButton OptB2;
    Label LblBackMusicTip;
    TextBox TxtMusic;
    Button CmdNoMusic;
    Button CmdMusicBrowse;
    Button CmdOK;
    Button CmdCancel;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void storeAndClose();
    void browseMusic();
    void browseOutputFolder();
};

// The output folder rule as the options window holds it now (loading it hidden first when it
// isn't loaded).
std::string outputFolder(App &app, std::string_view inputPath);

} // namespace sorvanta
