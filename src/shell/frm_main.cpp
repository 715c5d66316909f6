/*
 * Builds the hub window and sends each button to its tool. Two tables drive both steps: the
 * constructor places each button by its index in them, and load gives each one its caption,
 * tooltip and font, so a new tool needs a member, a table row and a click handler. Tool buttons go
 * through showTool, which hides the hub, while Options and About open beside it.
 */
#include "shell/frm_main.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "convert/frm_batch_con.h"
#include "convert/frm_convert.h"
#include "display/frm_lrc_show.h"
#include "engine/program.h"
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"
#include "makers/checkpoint.h"
#include "makers/frm_lrc_1.h"
#include "makers/frm_lrc_make_1.h"
#include "makers/frm_srt_1.h"
#include "makers/frm_srt_make_1.h"
#include "options/frm_options.h"
#include "shell/frm_about.h"
#include "timing/frm_srt_sync_load.h"

#include <filesystem>
#include <span>

namespace sorvanta {

namespace {

// One row per button, pointing at the FrmMain member so that one table serves both the layout and
// the texts. A row with a null pointer is an empty slot that still keeps its place in the grid.
struct ToolButton {
    Button FrmMain::*button;
    const char *caption;
    const char *toolTip;
};

// Rows of three, in design order.
constexpr ToolButton kToolButtons[] = {
    {&FrmMain::CmdConvert, "Single File Convert",
     "Convert between various lyrics and subtitle file formats "
     "(LRC,SRT,UTF,SSA,KSC,SNC,SMI,KRC,QLY,TXT)"},
    {&FrmMain::CmdBatch, "Batch Convert", "Batch convert between various formats"},
    {nullptr, nullptr, nullptr},
    {&FrmMain::CmdLrcMode1, "LRC Maker1",
     "Make LRC lyrics file, used when you have lyrics in text"},
    {&FrmMain::CmdLrcMode2, "LRC Maker2",
     "Make LRC lyrics file by dictation, used when you do NOT have lyrics"},
    {&FrmMain::CmdSrtSync, "Subtitle Timing",
     "Subtitle timing, which make the subtitle more accurate"},
    {&FrmMain::CmdSrtMode1, "SRT Maker1", "Make SRT subtitle file, used when you have the scripts"},
    {&FrmMain::CmdSrtMode2, "SRT Maker2",
     "Make SRT subtitle file by dictation, used when you do NOT have the scripts"},
    {&FrmMain::CmdSrtLoad, "Load from checkpoint",
     "Load SRT checkpoint file to continue making SRT"},
    {&FrmMain::CmdLrcDivide, "LRC Divide",
     "Divide one LRC file into parts to avoid the limitation set by some MP3/MP4"},
    {&FrmMain::CmdLrcAdjust, "LRC 2-1", "Combine two lines to one"},
    {&FrmMain::CmdLrcSplit, "LRC 1-2", "Split one line to two"},
    {&FrmMain::CmdMultiLrc, "LRC Combine",
     "Combine several LRC files and output to a text file, which make it printer-friendly"},
    {&FrmMain::CmdLrcShow, "LRC Show", "Show LRC files along with music, can be used to karaoke"},
};

constexpr ToolButton kBottomButtons[] = {
    {&FrmMain::CmdOptions, "Options", "Make the software easier to use"},
    {&FrmMain::CmdAbout, "About", "About the software"},
    {&FrmMain::CmdHelp, "Help", "View the help"},
    {&FrmMain::CmdExit, "Exit", "Exit the software"},
};

const Font kButtonFont{.name = "Times New Roman", .size = 10.5};

} // namespace

FrmMain::FrmMain() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    setPicture("main.png");
    move(0, 0, 9120, 6450);

    // Tool buttons 170 x 38 pixels in three columns; the bottom row's are 90 x 30.
    for (int i = 0; i < int(std::size(kToolButtons)); ++i)
        if (kToolButtons[i].button)
            (this->*kToolButtons[i].button).move(450 + i % 3 * 2775, 1260 + i / 3 * 750, 2550, 570);
    // Tool index i sits in column i % 3 and row i / 3, so index 5, Subtitle Timing, lands at left
    // 6000 and top 2010. The bottom row steps by 1425: Exit, at index 3, starts at 7200 and ends
    // at 8550, inside the form's 9120.
    for (int i = 0; i < int(std::size(kBottomButtons)); ++i)
        (this->*kBottomButtons[i].button).move(2925 + i * 1425, 5250, 1350, 450);
    LblReg.move(450, 5340, 2250, 300);
    LblReg.setForeColor(rgb(255, 255, 255));
    LblReg.setTransparent(true);
    TxtStatus.setVisible(false);

    // Registers how the main window is brought back: the callback shows FrmMain through whatever
    // App it is given.
    setMainWindow(app(), [](App &program) { program.show<FrmMain>(); });
    onLoad = [this] { load(); };
    // Closing the hub by any means ends the program, not only through Exit.
    onUnload = [this] { app().end(); };
    CmdConvert.onClick = [this] { showTool<FrmConvert>(); };
    CmdBatch.onClick = [this] { showTool<FrmBatchCon>(); };
    CmdLrcMode2.onClick = [this] { showTool<FrmLrcMake_1>(); };
    CmdLrcDivide.onClick = [this] { showTool<FrmLrcDivide>(); };
    CmdLrcAdjust.onClick = [this] { showTool<FrmLrcAdjust>(); };
    CmdLrcSplit.onClick = [this] { showTool<FrmLrcSplit>(); };
    CmdMultiLrc.onClick = [this] { showTool<FrmMultiLrc>(); };
    CmdSrtSync.onClick = [this] { showTool<FrmSrtSync_load>(); };
    CmdLrcMode1.onClick = [this] { showTool<FrmLrc_1>(); };
    CmdSrtMode1.onClick = [this] { showTool<FrmSrt_1>(); };
    CmdLrcShow.onClick = [this] { showTool<FrmLrcShow>(); };
    CmdSrtMode2.onClick = [this] { showTool<FrmSrtMake_1>(); };
    // Not a showTool: the hub passes its own status box and dialog, so the dialog keeps its last
    // name and filter between uses, and this handler does not hide the hub.
    CmdSrtLoad.onClick = [this] { loadCheckpoint(*this, TxtStatus, dlgCommonDialog1); };
    CmdOptions.onClick = [this] { app().show<FrmOptions>(); };
    CmdAbout.onClick = [this] { app().show<FrmAbout>(); };
    CmdHelp.onClick = [this] { openHelp(); };
    // The App reference is taken before unload, so ending the program does not reach it through
    // this window once it has unloaded.
    CmdExit.onClick = [this] {
        App &program = app();
        unload();
        program.end();
    };
}

void FrmMain::load() {
    setCaption("Sorvanta 3.1");
    for (std::span<const ToolButton> table :
         {std::span<const ToolButton>(kToolButtons), std::span<const ToolButton>(kBottomButtons)})
        for (const ToolButton &b : table)
            if (b.button) {
                Button &button = this->*b.button;
                button.setText(b.caption);
                button.setToolTipText(b.toolTip);
                button.setFont(kButtonFont);
            }
    LblReg.setText("Ver:" + std::string(Version));
    TxtStatus.setText("none");

    // The error_code form turns a failed check into false, so an unreadable folder gives the same
    // warning as a missing file rather than an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(programFilePath(services(), "help.chm"), error))
        msgBox("Help file lost, we recommend you to re-download the software", Icon::Exclamation);
}

// The path goes to xdg-open as one argument, never through a shell; whether it started is not
// checked.
void FrmMain::openHelp() {
    services().startProgram("xdg-open", {programFilePath(services(), "help.chm")});
}

} // namespace sorvanta
