/*
 * Builds the About window: the constructor fixes the layout and wires the handlers, and load, run
 * when the window loads, fills in the caption and texts, including the version and web address
 * from the engine's program constants. Clicking the address label opens it with the desktop's
 * handler, and OK unloads the window.
 */
#include "shell/frm_about.h"

#include "engine/program.h"

namespace sorvanta {

FrmAbout::FrmAbout() {
    setBorderStyle(BorderStyle::FixedDialog);
    setMinMaxButtons(false, false);
    setShowInTaskbar(false);
    setStartPosition(StartPosition::BesideOwnerMakingRoom);
    // Only the size matters here: the start position places the window beside its owner.
    move(0, 0, 6420, 4050);

    picIcon.move(240, 240, 960, 960);
    picIcon.setPicture("sorvanta.png");
    LblTitle.move(1440, 270, 4500, 360);
    LblTitle.setFont({.name = "", .size = 12, .bold = true});
    LblDeveloper.move(1440, 780, 4650, 300);
    LblSupport.move(1440, 1110, 4650, 300);
    LblThanks.move(1440, 1440, 4650, 600);
    Line1[0].setEnds(240, 2760, 6060, 2760);
    Line1[0].setForeColor(rgb(128, 128, 128));
    Line1[1].setEnds(240, 2775, 6060, 2775);
    Line1[1].setForeColor(rgb(255, 255, 255));
    LblWebsite.move(240, 3060, 4500, 300);
    LblWebsite.setForeColor(rgb(0, 0, 255));
    CmdOK.move(4800, 2970, 1260, 420);
    CmdOK.setCancel(true);

    onLoad = [this] { load(); };
    LblWebsite.onClick = [this] { services().openAddress(std::string(WebAddress)); };
    CmdOK.onClick = [this] { unload(); };
}

void FrmAbout::load() {
    setCaption("About Sorvanta");
    LblTitle.setText("Sorvanta " + std::string(Version));
    LblDeveloper.setText("Developed by the Sorvanta team.");
    LblSupport.setText("Support: ask us through our web site.");
    LblThanks.setText("Thanks to everyone who times lyrics and subtitles and tells us what would "
                      "make it easier.");
    LblWebsite.setText("Sorvanta team: " + std::string(WebAddress));
    CmdOK.setText("OK");
}

} // namespace sorvanta
