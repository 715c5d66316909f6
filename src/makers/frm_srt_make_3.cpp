/*
 * Asks where the SRT file goes, then copies the work file srt.tmp that step 2 filled to that
 * place. It refuses the work file itself as the target and asks before overwriting an existing
 * file. Only after a successful write is the work file removed and StepDone set, so that closing
 * skips the warning; every unload shows the main window again.
 */
#include "makers/frm_srt_make_3.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/same_file.h"
#include "engine/save.h"
#include "engine/text.h"
#include "makers/dictation_work_file.h"

#include <filesystem>

namespace sorvanta {

FrmSrtMake_3::FrmSrtMake_3() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    move(0, 0, 7800, 2940);

    LblTip.move(360, 300, 6960, 300);
    TxtFile.move(360, 720, 5760, 360);
    CmdBrowse.move(6240, 705, 1080, 390);
    CmdFinish.move(5820, 1500, 1500, 480);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) { queryUnload(cancel); };
    onUnload = [this] { showMainWindow(app()); };
    CmdBrowse.onClick = [this] { browse(); };
    CmdFinish.onClick = [this] { finish(); };
}

void FrmSrtMake_3::load() {
    setCaption("SRT Maker Mode 2 - Step 3 - Sorvanta");
    LblTip.setText("Please select location to save SRT File");
    CmdBrowse.setText("Browse");
    CmdFinish.setText("Finish");
    StepDone = false;
}

void FrmSrtMake_3::browse() {
    dlgCommonDialog1.title = "Save";
    dlgCommonDialog1.filter = "SRT Subtitle Files (*.srt)|*.srt";
    const std::string name = saveFile(dlgCommonDialog1);
    if (name.empty())
        return;
    TxtFile.setText(name);
    // The caret goes to index length minus one, so a long path shows its end.
    TxtFile.setSelStart(static_cast<int>(charCount(name)) - 1);
}

void FrmSrtMake_3::finish() {
    const std::string target = TxtFile.text();
    if (target.empty()) {
        msgBox("Please select the location to save the file", Icon::Exclamation);
        return;
    }
    // The same path that step 2's work file is built from.
    const std::string workFile = programFilePath(services(), "srt.tmp");
    // Writing over the work file itself would take the whole dictation with it.
    if (sameFile(target, workFile)) {
        msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
        return;
    }
    // The error_code overloads do not throw: exists() reads false on an error, and a failed remove
    // goes unreported.
    std::error_code error;
    if (std::filesystem::exists(target, error) &&
        msgBox("File already exists, overwrite?", Icon::Exclamation, Buttons::YesNo) == Answer::No)
        return;
    // Read and later written with the locale's codec, so the text keeps its encoding.
    const std::optional<std::string> blocks = readTextFile(workFile, Codec::forLocale());
    if (!blocks) {
        msgBox("Can't read the work file:\r" + workFile, Icon::Exclamation);
        return;
    }
    if (const SaveOutcome saved = writeTextFile(target, copiedLines(*blocks), Codec::forLocale());
        !saved.ok()) {
        msgBox(withFailureCause("Can't write the file:\r" + target, saved.cause),
               Icon::Exclamation);
        return;
    }
    // Removed only after the SRT file has been written.
    std::filesystem::remove(workFile, error);
    msgBox("SRT File Saved!", Icon::Information);
    // Set before unload(), so the loss warning is skipped.
    StepDone = true;
    unload();
}

void FrmSrtMake_3::queryUnload(bool &cancel) {
    if (StepDone)
        return;
    // Only No keeps the window open.
    cancel = msgBox("If you exits now, everything will be LOST\rAre you sure to exit?",
                    Icon::Exclamation, Buttons::YesNo) == Answer::No;
}

} // namespace sorvanta
