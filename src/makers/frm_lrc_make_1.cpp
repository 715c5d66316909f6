/*
 * Runs step 1 of LRC Maker Mode 2: the user picks an audio file, hears it in the player and moves
 * on with Next. The chosen path lives only in TxtFile, which step 2's load reads back from this
 * window. StepDone is cleared on every load and set only by Next. In leave it decides whether the
 * closing window opens step 2 or the main window, so Exit and every other close go back to the
 * main window.
 */
#include "makers/frm_lrc_make_1.h"

#include "common/main_window.h"
#include "engine/text.h"
#include "makers/frm_lrc_make_2.h"
#include "makers/player_step.h"
#include "platform/app.h"

namespace sorvanta {

namespace {

constexpr Color White = rgb(255, 255, 255);
constexpr Color Blue = rgb(0, 0, 255);

} // namespace

FrmLrcMake_1::FrmLrcMake_1() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setPicture("tool.png");
    move(0, 0, 8520, 4470);

    LblTip.move(360, 300, 6000, 300);
    LblTip.setForeColor(White);
    LblTip.setTransparent(true);
    TxtFile.move(360, 660, 6360, 360);
    CmdBrowse.move(6870, 645, 1230, 390);
    LblTip2.move(360, 1200, 7740, 900);
    LblTip2.setForeColor(Blue);
    LblTip2.setBackColor(White);
    MediaPlayer1.move(360, 2370, 7740, 450);
    MediaPlayer1.setShowControls(true);
    CmdNext.move(5190, 3180, 1380, 450);
    CmdExit.move(6720, 3180, 1380, 450);

    dlgCommonDialog1.title = "Open";
    dlgCommonDialog1.filter = "All Audio Files (*.*)|*.*";

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdBrowse.onClick = [this] { browse(); };
    CmdNext.onClick = [this] { next(); };
    CmdExit.onClick = [this] { unload(); };
}

void FrmLrcMake_1::load() {
    setCaption("LRC Maker Mode 2 - Step 1 - Sorvanta");
    LblTip.setText("Please open an audio file first.");
    TxtFile.setText("");
    CmdBrowse.setText("Browse");
    LblTip2.setText("Guide: This audio file is the one that will be used to make LRC file. Please "
                    "listen and make sure that this is the file. Click 'Next' to proceed to make "
                    "LRC file.");
    CmdNext.setText("Next >");
    CmdExit.setText("Exit");
    StepDone = false;
}

void FrmLrcMake_1::browse() {
    // The preview of an earlier choice stops while the dialog is up, and stays stopped on Cancel.
    playerStep([this] { MediaPlayer1.controls.stop(); });
    const std::string path = openFile(dlgCommonDialog1);
    // An empty path is a cancelled dialog and leaves TxtFile as it was.
    if (path.empty())
        return;
    TxtFile.setText(path);
    // The caret goes before the last character, as charCount counts the path.
    TxtFile.setSelStart(static_cast<int>(charCount(path)) - 1);
    // A file that does not play shows nothing here: step 2 plays it or not, as the user will hear.
    playerStep([&] { MediaPlayer1.setURL(path); });
    playerStep([this] { MediaPlayer1.controls.play(); });
}

void FrmLrcMake_1::next() {
    // Only an empty box is refused; the text is not checked against the disk.
    if (TxtFile.text().empty()) {
        msgBox("Please select an audio file!", Icon::Exclamation);
        return;
    }
    // StepDone must be set before unload, since leave reads it to choose step 2.
    StepDone = true;
    unload();
}

void FrmLrcMake_1::leave() {
    if (StepDone)
        app().show<FrmLrcMake_2>();
    else
        showMainWindow(app());
}

} // namespace sorvanta
