/*
 * Lets the user pick an audio or video file, previews it in the player and, on Next, closes with
 * StepDone set so that leave() opens step 2 instead of the main window. Every call into the player
 * goes through playerStep. The chosen name lives only in TxtFile, which step 2 reads while this
 * window is closing.
 */
#include "makers/frm_srt_make_1.h"

#include "common/main_window.h"
#include "engine/text.h"
#include "makers/frm_srt_make_2.h"
#include "makers/player_step.h"
#include "platform/app.h"

namespace sorvanta {

FrmSrtMake_1::FrmSrtMake_1() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    move(0, 0, 8520, 6630);

    LblTip.move(360, 300, 7680, 300);
    TxtFile.move(360, 660, 6480, 360);
    CmdBrowse.move(6960, 645, 1080, 390);
    LblTip2.move(360, 1200, 7680, 900);
    LblTip2.setForeColor(rgb(0, 0, 128));
    MediaPlayer1.move(360, 2220, 7680, 2880);
    MediaPlayer1.setShowControls(true);
    CmdNext.move(4800, 5340, 1500, 480);
    CmdExit.move(6540, 5340, 1500, 480);

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdBrowse.onClick = [this] { browse(); };
    CmdNext.onClick = [this] { next(); };
    CmdExit.onClick = [this] { unload(); };
}

void FrmSrtMake_1::load() {
    setCaption("SRT Maker Mode 2 - Step 1 - Sorvanta");
    LblTip.setText("Please open an media file");
    CmdBrowse.setText("Browse");
    LblTip2.setText("Guide: This audio file is the one that will be used to make SRT file. Please "
                    "listen and make sure that this is the file. Click 'Next' to proceed to make "
                    "SRT file.");
    CmdNext.setText("Next >");
    CmdExit.setText("Exit");
    StepDone = false;
}

void FrmSrtMake_1::browse() {
    // Stops the current preview first, so the earlier file does not play on behind the open
    // dialog.
    playerStep([&] { MediaPlayer1.controls.stop(); });
    dlgCommonDialog1.title = "Open";
    dlgCommonDialog1.filter = "Audio or Video File (*.*)|*.*";
    const std::string name = openFile(dlgCommonDialog1);
    // A cancelled dialog gives an empty name; the box and the preview stay as they were.
    if (name.empty())
        return;
    TxtFile.setText(name);
    // The caret goes to index length minus one, so a path longer than the box scrolls to show its
    // end.
    TxtFile.setSelStart(static_cast<int>(charCount(name)) - 1);
    playerStep([&] { MediaPlayer1.setURL(name); });
    playerStep([&] { MediaPlayer1.controls.play(); });
}

void FrmSrtMake_1::next() {
    // Only an empty box is refused; whether the file exists or plays is not checked here.
    if (TxtFile.text().empty()) {
        msgBox("Please select an audio or video file.", Icon::Exclamation);
        return;
    }
    // StepDone has to be set before unload(), because leave() reads it to choose between step 2
    // and the main window.
    StepDone = true;
    unload();
}

void FrmSrtMake_1::leave() {
    // Step 2 reads the chosen file from this window while it is still here.
    if (StepDone)
        app().show<FrmSrtMake_2>();
    else
        showMainWindow(app());
}

} // namespace sorvanta
