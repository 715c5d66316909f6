// The single-file conversion window: a source, one of twelve target types, an output name and the
// conversion options; Start converts the source into the output.
#pragma once

#include "convert/conversion_options.h"
#include "convert/frm_smi_settings.h"
#include "convert/target_types.h"
#include "engine/engine.h"
#include "platform/form.h"

#include <string>

namespace sorvanta {

class FrmConvert : public Form {
public:
    FrmConvert();

    Label LblInTip;
    TextBox TxtIn;
    Button CmdFile1;
    Label LblOutTip;
    TextBox TxtOut;
    Button CmdFile2;
    Label LblTypeTip;
    Label LblType[TargetTypeCount];
    Label LblTipTitle;
    Label LblTip;
    Label LblOptionTip;
    Label LblSmiOptions;
    Label LblTipLastline;
    TextBox TxtLastline;
    Label LblTipFrame;
    TextBox TxtFrame;
    CheckBox ChkHeader;
    CheckBox ChkOffset;
    Button CmdStart;
    Button CmdExit;
    FileDialog dlgCommonDialog1;
    FileDialog dlgCommonDialog2;

private:
    void load();
    // Stores the options and brings the main window back.
    void leave();
    OptionControls options();

    void browseSource();
    void browseOutput();
    void dropSource(const std::vector<std::string> &paths);
    void chooseTargetType(int type);
    void showTip(int type);
    void showOptionTip(const char *tip);
    void convertFile();
    // Puts the output path on the clipboard when the user option asks for it.
    void copyOutputPath();

    // This window's error sink: the current message in a box.
    void ErrHandler();
    // Makes the text the current message and shows it.
    void refuse(std::string message);

    Engine engine_{EngineKind::SingleFile};
    SmiSettingsStyle smiStyle_{app()};
    int targetType_ = -1;
    bool targetChosen_ = false;
    // The last name chosen in the save dialog, from which the next one is preset.
    std::string savedName_;
};

} // namespace sorvanta
