/*
 * Runs single-file conversion: the user gives a source path by dialog or by drop and picks one
 * target type, and an output name is filled in from the source. Start checks the options and paths
 * and calls convert through the engine. Hovering over a type label shows its tip until a type is
 * chosen; after that, the option controls show their tips instead. A chosen type is applied again
 * whenever a new source is browsed, so the output name follows the source. Engine errors and
 * refusals both end in a message box through ErrHandler.
 */
#include "convert/frm_convert.h"

#include "common/main_window.h"
#include "convert/conversion.h"
#include "convert/output_names.h"
#include "engine/text.h"
#include "options/frm_options.h"

#include <filesystem>

namespace sorvanta {

namespace {

constexpr const char *IntroTip = "    Please browse a source file, and then choose the target "
                                 "conversion type, we will automatically fill in the target file.";

// Each begins with four blanks, the single-line SMI tip with two ideographic spaces.
constexpr const char *TypeTips[TargetTypeCount] = {
    "    TXT is simple text file, which can be opened by Notepad etc. Conversion files to TXT "
    "enables you remove time info and get the printer-friendly scripts.",
    "    LRC is lyrics file, which contains time labels. This type of file is widely used in many "
    "players. Converting subtitle files to this type enables you 'listen to movie, see the "
    "scripts' on MP3/MP4 Players.",
    "    SRT is subtitle file for movies. Converting lyrics file to this type enables you to make "
    "the subtitle for MV in ONE second!",
    "    SSA is subtitle file. It is widely used as subtitle file for movie.",
    "    KSC is karoake subtitle file, which accurate to every single word. Note: Conversion from "
    "other formats to this may cause inaccurancy in target file.",
    "    SNC is lyrics file, used in some MP3/MP4 Players.",
    "    UTF is used in Ulead VideoStudio 10 or later. Conversion to this format enables you "
    "simplify the course of making subtitles.",
    "    KRC is lyrics file with XML format, used in some players.",
    "    QLY is lyrics file, used in some GGV products.",
    "\u3000\u3000SMI is Windows Media Player subtitle file. Single-line SMI has one line of "
    "subtitle.",
    "    SMI is Windows Media Player subtitle file. Dual-line SMI has two lines of subtitle and "
    "color change.",
    "    SRT file using frame rate is mainly used in Adobe Encore DVD and other video editor.",
};

constexpr const char *HeaderTip = "    If you would like to keep the info like song name, singer, "
                                  "album and editor etc., check this";
constexpr const char *OffsetTip =
    "    Offset usually represents the info about the time adjustment for the whole file.";
constexpr const char *LastlineTip =
    "    The time last line lasts, range 0~3600, decimal number is OK. Because LRC file etc. do "
    "not include how long the last line lasts.";
constexpr const char *FrameTip = "    Frame Set, if conversion do not concern SRT file using frame "
                                 "rate, then no need to set";

// Description and pattern alternate, giving ten entries; frame-counted SRT and the two SMI kinds
// share their plain extensions.
constexpr const char *OutputFilter =
    "TXT Text File (*.txt)|*.txt|LRC Lyrics Files (*.lrc)|*.lrc|SRT Subtitle Files (*.srt)|*.srt"
    "|SSA Subtitle Files (*.ssa)|*.ssa|Windows Media Player Subtitle Files (*.smi)|*.smi"
    "|Karaoke Builder Subtitle Files (*.ksc)|*.ksc|SNC Lyrics Files (*.snc)|*.snc"
    "|Ulead Subtitle Files (*.utf)|*.utf|KRC Subtitle Files (*.krc)|*.krc"
    "|QLY Lyrics Files (*.qly)|*.qly";

constexpr Color White = rgb(255, 255, 255);

} // namespace

FrmConvert::FrmConvert() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    setPicture("tool.png");
    move(0, 0, 9720, 6930);

    LblInTip.move(360, 330, 960, 300);
    TxtIn.move(1380, 270, 6600, 360);
    CmdFile1.move(8130, 255, 1140, 390);
    LblOutTip.move(360, 810, 960, 300);
    TxtOut.move(1380, 750, 6600, 360);
    CmdFile2.move(8130, 735, 1140, 390);
    LblTypeTip.move(360, 1350, 3000, 300);
    // Three columns, the last wide enough for "SRT File using frame rate".
    for (int i = 0; i < TargetTypeCount; ++i) {
        Label &type = LblType[i];
        // Column is i % 3 and row is i / 3. For example, i = 5 sits at x 480 + 5400 = 5880, y 1710
        // + 405 = 2115, with the wider width of 3780.
        type.move(480 + i % 3 * 2700, 1710 + i / 3 * 405, i % 3 == 2 ? 3780 : 2640, 360);
        type.setWordWrap(false);
        type.setForeColor(White);
        type.setFontSize(12);
        type.setTransparent(true);
    }
    LblTipTitle.move(360, 3480, 1200, 300);
    LblTip.move(360, 3810, 4920, 1980);
    // The option column: the header button wide enough for "Remove Header Info".
    LblOptionTip.move(5520, 3480, 2280, 300);
    LblSmiOptions.move(8160, 3480, 1110, 300);
    setUpSmiOptionsLink(LblSmiOptions, Backdrop::Dark);
    LblTipLastline.move(5520, 3960, 2760, 300);
    TxtLastline.move(8400, 3900, 870, 360);
    TxtLastline.setAlignment(Alignment::Center);
    LblTipFrame.move(5520, 4440, 2760, 300);
    TxtFrame.move(8400, 4380, 870, 360);
    TxtFrame.setAlignment(Alignment::Center);
    ChkHeader.move(5520, 4920, 2100, 420);
    ChkOffset.move(7740, 4920, 1530, 420);
    CmdStart.move(5520, 5520, 2100, 480);
    CmdExit.move(7740, 5520, 1530, 480);
    for (Label *label : {&LblInTip, &LblOutTip, &LblTypeTip, &LblTipTitle, &LblTip, &LblOptionTip,
                         &LblTipLastline, &LblTipFrame}) {
        label->setForeColor(White);
        label->setTransparent(true);
    }

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    CmdFile1.onClick = [this] { browseSource(); };
    CmdFile2.onClick = [this] { browseOutput(); };
    TxtIn.onFilesDropped = [this](const std::vector<std::string> &paths) { dropSource(paths); };
    for (int i = 0; i < TargetTypeCount; ++i) {
        LblType[i].onClick = [this, i] { chooseTargetType(i); };
        // Hover tips apply only before a choice, so the chosen type's tip stays in place
        // afterwards.
        LblType[i].onMouseMove = [this, i](int, int, int, int) {
            if (!targetChosen_)
                showTip(i);
        };
    }
    // showOptionTip does nothing until a type is chosen, so before that these hovers and clicks
    // leave the type tips alone.
    ChkHeader.onMouseMove = [this](int, int, int, int) { showOptionTip(HeaderTip); };
    ChkOffset.onMouseMove = [this](int, int, int, int) { showOptionTip(OffsetTip); };
    TxtLastline.onClick = [this] { showOptionTip(LastlineTip); };
    TxtFrame.onClick = [this] { showOptionTip(FrameTip); };
    LblSmiOptions.onClick = [this] { app().show<FrmSmiSettings>(); };
    CmdStart.onClick = [this] { convertFile(); };

    setUpOptionControls(options());
    engine_.ErrHandler = [this] { ErrHandler(); };
    engine_.SmiStyles = &smiStyle_;
}

OptionControls FrmConvert::options() {
    return {TxtLastline, TxtFrame, ChkHeader, ChkOffset};
}

void FrmConvert::load() {
    setCaption("Single File Convert - Sorvanta");
    LblInTip.setText("Source");
    CmdFile1.setText("Browse...");
    LblOutTip.setText("Output");
    CmdFile2.setText("Browse...");
    LblTypeTip.setText("Target Type");
    for (int i = 0; i < TargetTypeCount; ++i)
        LblType[i].setText(std::string(TargetTypes[i].caption));
    LblTipTitle.setText("Tips:");
    LblTip.setText(IntroTip);
    LblOptionTip.setText("Conversion Options");
    LblSmiOptions.setText("SMI Options");
    LblTipLastline.setText("Last line lasts for (sec)");
    LblTipFrame.setText("Frame Rate (Range: 1~30)");
    CmdStart.setText("Start");
    CmdExit.setText("Exit");
    // Resetting on every load means a reopened window needs a fresh type choice before Start is
    // accepted.
    targetType_ = -1;
    targetChosen_ = false;
    engine_.ProgramFolder = services().programFolder();
    loadConvertSettings(services(), options());
}

void FrmConvert::leave() {
    storeConvertSettings(services(), options());
    showMainWindow(app());
}

void FrmConvert::browseSource() {
    dlgCommonDialog1.title = "Open";
    dlgCommonDialog1.filter = SourceFilter;
    // The current source text, even a full file path, is where the dialog starts.
    dlgCommonDialog1.initialDir = TxtIn.text();
    const std::string path = openFile(dlgCommonDialog1);
    if (path.empty())
        return;
    TxtIn.setText(path);
    // The output is cleared so that chooseTargetType, run again for the kept type, builds a fresh
    // name in the default folder for the new source.
    TxtOut.setText("");
    if (targetChosen_)
        chooseTargetType(targetType_);
}

void FrmConvert::browseOutput() {
    // Preset from the name chosen last, so that a cancelled dialog does not shorten it further.
    dlgCommonDialog2.fileName =
        std::string(sorvanta::left(savedName_, static_cast<long>(charCount(savedName_)) - 4));
    dlgCommonDialog2.title = "Save as";
    dlgCommonDialog2.filter = OutputFilter;
    // The dialog starts at the output if there is one, otherwise at the source.
    dlgCommonDialog2.initialDir = TxtOut.text().empty() ? TxtIn.text() : TxtOut.text();
    const std::string name = saveFile(dlgCommonDialog2);
    if (name.empty())
        return;
    savedName_ = name;
    TxtOut.setText(name);
    if (targetChosen_) {
        // SRT counted in frames is saved under the UTF extension here.
        const std::string_view ext =
            targetType_ == TargetSrtFrames ? "utf" : TargetTypes[targetType_].ext;
        TxtOut.setText(putExtension(name, ext));
    } else if (charCount(name) >= 4) {
        const int type = targetTypeForName(name);
        if (type != -1) {
            targetType_ = type;
            chooseTargetType(type);
        }
    }
}

void FrmConvert::dropSource(const std::vector<std::string> &paths) {
    if (paths.empty())
        return;
    TxtIn.setText(paths.front());
    // The caret goes to the end of the dropped path.
    TxtIn.setSelStart(static_cast<int>(charCount(paths.front())));
}

void FrmConvert::chooseTargetType(int type) {
    // Without a source, nothing changes: the selection and output stay as they were.
    if (TxtIn.text().empty()) {
        refuse("Please choose source file first!");
        return;
    }
    markChosenType(LblType, type);
    showTip(type);
    targetChosen_ = true;
    targetType_ = type;
    // A default folder is looked up only when no output text exists; otherwise an empty folder
    // goes in with the current output.
    const std::string folder =
        TxtOut.text().empty() ? outputFolder(app(), TxtIn.text()) : std::string();
    TxtOut.setText(suggestOutputName(TxtIn.text(), TxtOut.text(), TargetTypes[type].ext, folder));
    copyOutputPath();
}

void FrmConvert::showTip(int type) {
    // -1, meaning no type, and any other out-of-range index leave the tip as it is.
    if (type >= 0 && type < TargetTypeCount)
        LblTip.setText(TypeTips[type]);
}

void FrmConvert::showOptionTip(const char *tip) {
    if (targetChosen_)
        LblTip.setText(tip);
}

void FrmConvert::convertFile() {
    // The options are read into the engine first; their range flags decide the refusals below.
    const TakenOptions taken = takeOptions(engine_, options());
    if (!targetChosen_ || targetType_ == -1)
        return refuse("Please select a target type!");
    if (!taken.lastLineInRange)
        return refuse("Please input right value!\rLast line lasts for ? sec. (Range 0~3600)");
    if (!taken.frameRate || !frameRateInRange(*taken.frameRate))
        return refuse("Please input right value!\rFrame Rate (Range 1~30)");
    const std::string source = TxtIn.text();
    const std::string target = TxtOut.text();
    std::error_code error;
    // A path that cannot be examined, or one that is a folder, is refused like a missing file.
    if (source.empty() || !std::filesystem::exists(source, error) ||
        std::filesystem::is_directory(source, error))
        return refuse("Can't find source file!");
    if (target.empty())
        return refuse("Please choose the output file!");
    // An existing target is overwritten only after the user answers Yes.
    if (std::filesystem::exists(target, error) &&
        msgBox("Target File already exits. Overwrite?", Icon::Question, Buttons::YesNo,
               "Overwrite?") == Answer::No)
        return;
    // Read and write failures share one message here; only the unsupported source gets its own.
    switch (convert(engine_, source, targetType_, target)) {
    case ConversionResult::UnsupportedSource:
        return refuse("Unsupported source file type!");
    case ConversionResult::ReadFailed:
    case ConversionResult::WriteFailed:
        return refuse("Conversion failed.");
    case ConversionResult::Converted:
        msgBox("Conversion completed.", Icon::Information, Buttons::Ok, "Info");
        copyOutputPath();
        return;
    }
}

void FrmConvert::copyOutputPath() {
    // The clipboard is touched only when that option button on the options window is set.
    if (!app().form<FrmOptions>().OptB1.value())
        return;
    services().clearClipboard();
    services().setClipboardText(TxtOut.text());
}

void FrmConvert::ErrHandler() {
    msgBox(engine_.Message, Icon::Exclamation, Buttons::Ok, "Error!");
}

void FrmConvert::refuse(std::string message) {
    // The message is stored in the engine first, because ErrHandler shows engine_.Message.
    engine_.Message = std::move(message);
    ErrHandler();
}

} // namespace sorvanta
