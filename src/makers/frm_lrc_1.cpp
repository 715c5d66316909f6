#include "makers/frm_lrc_1.h"

#include "makers/frm_lrc_2.h"
#include "platform/app.h"

namespace sorvanta {

namespace {

const LineListWindow LrcLineList{
    .caption = "LRC Maker Mode 1 - Step 1 - Sorvanta",
    .tip = "Step 1  Please input the lyrics in the textbox below (Please input in order)",
    .addCaption = "Add",
    .openCaption = "From TXT file",
    .importFilter = "TXT Text File (*.txt)|*.txt",
    .resumeFile = "makelrc.sav",
    .resumeQuestion = "Would you like to continue with the last time's?",
    .clearQuestion = "Are your sure to clear?",
    // It speaks of writing, and is the message of a failed read all the same: kept, as users know
    // it (LineListEditorTest.ImportReplacesTheListOnlyWhenTheWholeFileIsRead).
    .importFailure = "Error writing to the disk!",
    .fewestLines = 2,
    .tooFewLines = "Please click 'Next' after inputing lyrics",
    .handOverFile = "makelrc.tmp",
    .whiteButtons = true,
    .showStep2 = [](App &app) { app.show<FrmLrc_2>(); },
};

} // namespace

FrmLrc_1::FrmLrc_1() : LineListEditor(LrcLineList) {}

} // namespace sorvanta
