/*
 * Runs step 3 of LRC Maker Mode 2: the user picks where to save and fills the optional header
 * fields, and Finish builds the LRC file from the lines step 2 saved in the hand-over file in the
 * program's folder. Finish reads that file, puts the four header lines before its lines and writes
 * the result in the locale's codec. Only after a successful write is the hand-over file deleted
 * and StepDone set, which lets the window close without the loss warning. Every close returns to
 * the main window.
 */
#include "makers/frm_lrc_make_3.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/same_file.h"
#include "engine/save.h"
#include "engine/text.h"
#include "makers/line_list_file.h"
#include "platform/app.h"

#include <filesystem>

namespace sorvanta {

namespace {

constexpr Color White = rgb(255, 255, 255);
constexpr Color Blue = rgb(0, 0, 255);
constexpr const char *DiskError = "Disk I/O Error!";

} // namespace

FrmLrcMake_3::FrmLrcMake_3() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setPicture("tool.png");
    move(0, 0, 8520, 5430);

    LblTip.move(360, 300, 6000, 300);
    LblTip.setForeColor(White);
    LblTip.setTransparent(true);
    TxtFile.move(360, 660, 6360, 360);
    CmdBrowse.move(6870, 645, 1230, 390);
    Label *labels[] = {&Lbl1, &Lbl2, &Lbl3, &Lbl4};
    TextBox *boxes[] = {&Txt1, &Txt2, &Txt3, &Txt4};
    // Rows are 540 apart, with each label 60 below its box's top: the fourth row (i = 3) puts Lbl4
    // at 2940 and Txt4 at 2880.
    for (int i = 0; i < 4; ++i) {
        labels[i]->move(360, 1320 + i * 540, 1200, 300);
        labels[i]->setForeColor(White);
        labels[i]->setTransparent(true);
        boxes[i]->move(1680, 1260 + i * 540, 6420, 360);
    }
    LblTip2.move(1680, 3480, 2880, 300);
    LblTip2.setForeColor(Blue);
    LblTip2.setBackColor(White);
    CmdFinish.move(6720, 4140, 1380, 450);

    dlgCommonDialog1.title = "Save";
    dlgCommonDialog1.filter = "LRC Lyrics Files (*.lrc)|*.lrc";

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) {
        // Once Finish has saved, the && skips the question; otherwise any answer but Yes keeps the
        // window open.
        cancel = !StepDone && msgBox("If you exit now, everything will be LOST\rAre you sure?",
                                     Icon::Exclamation, Buttons::YesNo) != Answer::Yes;
    };
    onUnload = [this] { showMainWindow(app()); };
    CmdBrowse.onClick = [this] { browse(); };
    CmdFinish.onClick = [this] { finish(); };
}

void FrmLrcMake_3::load() {
    setCaption("Step 3 - LRC Maker Mode 2 - Sorvanta");
    LblTip.setText("Please select the location to save LRC file");
    TxtFile.setText("");
    CmdBrowse.setText("Browse");
    Lbl1.setText("Song");
    Lbl2.setText("Singer");
    Lbl3.setText("Album");
    Lbl4.setText("Editor");
    LblTip2.setText("Every item above is optional");
    CmdFinish.setText("Finish");
    StepDone = false;
}

void FrmLrcMake_3::browse() {
    const std::string path = saveFile(dlgCommonDialog1);
    if (path.empty())
        return;
    TxtFile.setText(path);
    TxtFile.setSelStart(static_cast<int>(charCount(path)) - 1);
}

void FrmLrcMake_3::finish() {
    const std::string target = TxtFile.text();
    if (target.empty()) {
        msgBox("Please select the location to save the file!", Icon::Exclamation);
        return;
    }
    const std::string workFile = programFilePath(services(), DictationFileName);
    // Writing the LRC file over the hand-over file would lose every line made.
    if (sameFile(target, workFile)) {
        msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
        return;
    }
    // A failure leaves the hand-over file and any old target as they were; the user may try
    // another target, or leave.
    const std::optional<std::vector<std::string>> lines = readLineList(workFile);
    // A hand-over file that cannot be read stops here, before anything is written to the target.
    if (!lines) {
        msgBox(DiskError, Icon::Exclamation);
        return;
    }
    LineWriter out;
    // Txt1 to Txt4 fill ti, ar, al and by in that order, ahead of every timed line.
    out.headerLine("[ti:", Txt1.text(), "]");
    out.headerLine("[ar:", Txt2.text(), "]");
    out.headerLine("[al:", Txt3.text(), "]");
    out.headerLine("[by:", Txt4.text(), "]");
    for (const std::string &line : *lines)
        out.line(line);
    if (const SaveOutcome saved = writeTextFile(target, out.take(), Codec::forLocale());
        !saved.ok()) {
        msgBox(withFailureCause(DiskError, saved.cause), Icon::Exclamation);
        return;
    }
    std::error_code ignored;
    // The error_code overload keeps a failed delete from throwing; the LRC file is already
    // written, so the user still gets All Done.
    std::filesystem::remove(workFile, ignored);
    msgBox("All Done!", Icon::Information);
    // StepDone comes before unload, so the close question is skipped.
    StepDone = true;
    unload();
}

} // namespace sorvanta
