#include "timing/frm_srt_sync_load.h"

#include "common/main_window.h"
#include "common/output_file.h"
#include "engine/text.h"
#include "platform/app.h"
#include "timing/frm_srt_sync.h"
#include "timing/timing_target.h"

#include <filesystem>

namespace sorvanta {

namespace {

constexpr const char *VideoFilter = "Audio or Video Files (*.*)|*.*";
constexpr const char *SubtitleFilter =
    "All Supported Subtitle Files (*.srt, *.ssa, *.utf)|*.srt;*.ssa;*.utf"
    "|SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa"
    "|Ulead VideoStudio Subtitle Files (*.utf)|*.utf";

constexpr Color White = rgb(255, 255, 255);

// The last three characters, lower-cased.
std::string extensionOf(const std::string &path) {
    return lowerAscii(right(path, 3));
}

} // namespace

FrmSrtSync_load::FrmSrtSync_load() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    setPicture("tool.png");
    move(0, 0, 9720, 4230);

    // Three rows of a heading above a path box with its Browse button.
    struct Row {
        Label &tip;
        TextBox &box;
        Button &browse;
    };
    const Row rows[] = {{LblTip, TxtFile, CmdBrowse},
                        {LblTipSrt, TxtFileSrt, CmdBrowseSrt},
                        {LblTipSave, TxtSave, CmdBrowseSave}};
    for (int i = 0; i < 3; ++i) {
        const int top = 270 + i * 900;
        rows[i].tip.move(360, top, 4800, 300);
        rows[i].tip.setForeColor(White);
        rows[i].tip.setTransparent(true);
        rows[i].box.move(360, top + 330, 7560, 360);
        rows[i].browse.move(8070, top + 315, 1290, 390);
    }
    CmdNext.move(6120, 3000, 1500, 450);
    CmdExit.move(7860, 3000, 1500, 450);

    for (FileDialog *dialog : {&dlgCommonDialog1, &dlgCommonDialog3})
        dialog->fileMustExist = false;

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdBrowse.onClick = [this] { browse(dlgCommonDialog1, "Open", VideoFilter, TxtFile); };
    CmdBrowseSrt.onClick = [this] { browse(dlgCommonDialog1, "Open", SubtitleFilter, TxtFileSrt); };
    CmdBrowseSave.onClick = [this] {
        browse(dlgCommonDialog3, "Save as", TimedSubtitleFilter, TxtSave);
    };
    CmdNext.onClick = [this] { next(); };
    CmdExit.onClick = [this] { unload(); };
}

void FrmSrtSync_load::load() {
    setCaption("SRT Timing - Step 1 - Sorvanta");
    LblTip.setText("Source Video File");
    TxtFile.setText("");
    CmdBrowse.setText("Browse");
    LblTipSrt.setText("Subtitle File");
    TxtFileSrt.setText("");
    CmdBrowseSrt.setText("Browse");
    LblTipSave.setText("Save Timed Subtitle File (SRT/SSA)");
    TxtSave.setText("");
    CmdBrowseSave.setText("Browse");
    CmdNext.setText("Next>");
    CmdExit.setText("Exit");
    handedOver_ = false;
}

void FrmSrtSync_load::leave() {
    if (!handedOver_) {
        showMainWindow(app());
        return;
    }
    if (FrmSrtSync *timing = app().find<FrmSrtSync>())
        timing->show();
}

void FrmSrtSync_load::browse(FileDialog &dialog, const char *title, const char *filter,
                             TextBox &box) {
    dialog.title = title;
    dialog.filter = filter;
    const std::string name = openFile(dialog);
    if (name.empty())
        return;
    box.setText(name);
    box.setSelStart(static_cast<int>(charCount(name)) - 1);
}

void FrmSrtSync_load::next() {
    const std::string video = TxtFile.text();
    const std::string subtitle = TxtFileSrt.text();
    const std::string target = TxtSave.text();
    if (target.empty() || video.empty() || subtitle.empty())
        return refuse("Please fill every item before click 'Next'");
    if (refuseSourceAsTarget(*this, video, subtitle, target))
        return;
    std::error_code error;
    if (std::filesystem::exists(target, error) &&
        msgBox("Target file already exists, overwrite?", Icon::Exclamation, Buttons::YesNo) ==
            Answer::No)
        return;
    const std::string ext = extensionOf(subtitle);
    if (ext != "srt" && ext != "ssa" && ext != "utf")
        return refuse("Please select a subtitle file!");
    if (refuseUnwritableTarget(*this, target))
        return;
    // An existing target keeps what it holds until the save replaces it whole; a new name is made
    // an empty file now.
    if (!opensForAppending(target))
        return refuse(UnwritableTargetMessage);

    // The timing window loads now, reading the video and subtitle from the boxes above.
    FrmSrtSync &timing = app().form<FrmSrtSync>();
    timing.TxtSavefile.setText(target);
    if (!timing.holdsEntries()) {
        // A subtitle that gave nothing to time: the reader has said why, or nothing was wrong
        // with it but it holds no line. The user stays here with the boxes as they are.
        if (!timing.readFailed())
            refuse("The subtitle holds no lines!");
        timing.withdraw();
        return;
    }
    handedOver_ = true;
    unload();
}

void FrmSrtSync_load::refuse(const char *message) {
    msgBox(message, Icon::Exclamation);
}

} // namespace sorvanta
