/*
 * Sets up SRT Maker Mode 1's step 1 as the shared line list editor, with its own captions and
 * files, and shows step 2 on Next.
 */
#include "makers/frm_srt_1.h"

#include "makers/frm_srt_2.h"
#include "platform/app.h"

namespace sorvanta {

namespace {

// handOverFile must keep the name FrmSrt_2 reads, and resumeFile the name it renames an unreadable
// hand-over file to.
const LineListWindow SrtLineList{
    .caption = "SRT Maker Mode 1 - Step 1 - Sorvanta",
    .tip = "Step 1  Please input subtitles in the textbox below (Please input in order)",
    .addCaption = "Add to list",
    .openCaption = "From TXT File",
    .importFilter = "TXT Text Files (*.txt)|*.txt",
    .resumeFile = "makesrt.sav",
    .resumeQuestion = "Would you like to continue with last time's?",
    .clearQuestion = "Are you sure to clear?",
    .importFailure = "Disk I/O Error!",
    .fewestLines = 1,
    .tooFewLines = "Please input the subtitle before clicking next ",
    .handOverFile = "makesrt.tmp",
    .whiteButtons = false,
    .showStep2 = [](App &app) { app.show<FrmSrt_2>(); },
};

} // namespace

FrmSrt_1::FrmSrt_1() : LineListEditor(SrtLineList) {}

} // namespace sorvanta
