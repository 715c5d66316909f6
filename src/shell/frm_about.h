#pragma once

#include "platform/form.h"

namespace sorvanta {

// The program's icon, version, credits and a link to its web site.
class FrmAbout : public Form {
public:
    FrmAbout();

    Image picIcon;
    Label LblTitle;
    Label LblDeveloper;
    Label LblSupport;
    Label LblThanks;
    Line Line1[2];
    Label LblWebsite;
    Button CmdOK;

private:
    void load();
};

} // namespace sorvanta
