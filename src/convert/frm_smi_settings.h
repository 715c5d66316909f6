// The SMI options dialog: font and colours of the SMI files that the conversion windows write.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/app.h"
#include "platform/form.h"

namespace sorvanta {

// The style options live in hidden labels, the dialog's working state: loaded from the settings
// store when the dialog loads, kept while it is only hidden (OK), stored when its close box closes
// it. The SMI writer reads them through SmiSettingsStyle, which loads the dialog hidden on first
// use. It opens beside the window that shows it, not modal, and never moves that window.
class FrmSmiSettings : public Form, public SmiStyleSource {
public:
    FrmSmiSettings();

    Label LblTitle;
    Button CmdSetFont;
    Label LblFont;
    Label LblC1;
    Label LblC2;
    Label LblC3;
    Button CmdColor1;
    Button CmdColor2;
    Button CmdColor3;
    Button CmdOK;
    Button CmdReset;
    // The options in use, hidden.
    Label LblFontname;
    Label LblFontsize;
    Label LblBold;
    Label LblItalic;
    Label LblReturnC1;
    Label LblReturnC2;
    Label LblReturnC3;
    FontDialog dlgCommonDialog;
    ColorDialog dlgC1;
    ColorDialog dlgC2;
    ColorDialog dlgC3;

    // The options as the labels hold them.
    SmiStyle smiStyle() override;

private:
    void load();
    void storeOptions();
    void reset();
    void pickFont();
    void pickColor(Button &button, ColorDialog &dialog, Label &value);
    // The hidden labels in the order their options are stored.
    std::array<Label *, 7> options();
    void showFont(const std::string &name, const std::string &size, bool bold, bool italic,
                  bool regular);
};

// The style of an engine's SMI files: the dialog's options, loaded hidden when it is not loaded.
class SmiSettingsStyle final : public SmiStyleSource {
public:
    explicit SmiSettingsStyle(App &app) : app_(app) {}
    SmiStyle smiStyle() override { return app_.form<FrmSmiSettings>().smiStyle(); }

private:
    App &app_;
};

// A colour as "#" and two upper-case hexadecimal digits each for red, green and blue.
std::string FormatRGBString(Color color);
// The colour of such a text; a pair of characters that is no hexadecimal number counts 0.
Color FormatVBString(std::string_view text);

} // namespace sorvanta
