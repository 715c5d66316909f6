/*
 * Runs a batch conversion: the user picks one target type, fills the list by dialog or by drop,
 * sets an output folder and the options, and Start converts each listed file in turn through the
 * shared engine. Control goes runBatch, then convertListed, then convert. Each problem, whether it
 * comes from the engine's ErrHandler sink or from the result switch, passes through addEntry into
 * batchLog_ and sets hasErrors_. While running_ is set, the type, list and folder handlers and
 * Start all return at once, and a close asked for mid-run sets stopAsked_ so the loop ends after
 * the current file. After the loop, the deferred syncs are flushed, failed ones are logged, and
 * finishRun either writes the log or reports success, then unloads the window.
 */
#include "convert/frm_batch_con.h"

#include "common/folder_chooser.h"
#include "common/ini_file.h"
#include "common/main_window.h"
#include "convert/conversion.h"
#include "convert/conversion_options.h"
#include "convert/output_names.h"
#include "engine/save.h"
#include "engine/text.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sorvanta {

namespace {

namespace fs = std::filesystem;

constexpr Color White = rgb(255, 255, 255);
constexpr const char *CheckTitle = "Lyrics and Subtitle File Type Conversion";

bool exists(const std::string &path) {
    std::error_code error;
    // The error_code overload never throws: a path that cannot be examined counts as absent.
    return fs::exists(fs::path(path), error);
}

bool isFolder(const std::string &path) {
    std::error_code error;
    // As with exists, a path that cannot be examined counts as not a folder.
    return fs::is_directory(fs::path(path), error);
}

std::string withSlash(std::string folder) {
    // A slash is added only when missing, so "out" and "out/" both give "out/"; an empty text
    // gives "/".
    if (!folder.ends_with('/'))
        folder += '/';
    return folder;
}

// The folder part of a path, up to and including its last "/".
std::string folderOf(const std::string &path) {
    // This takes the path's length minus the file name's length, so "/m/a/song.lrc" gives "/m/a/".
    return path.substr(0, path.size() - fileNameOf(path).size());
}

// A name that no file has yet: "-new" goes before the extension until none is found.
std::string freeName(std::string target, std::string_view ext) {
    // Each pass drops the last four characters (the dot and a three-letter extension) and appends
    // "-new." plus ext. For example, "/o/song.srt" becomes "/o/song-new.srt", and if that exists
    // too, "/o/song-new-new.srt".
    while (exists(target))
        target = std::string(left(target, static_cast<long>(charCount(target)) - 4)) + "-new." +
                 std::string(ext);
    return target;
}

// Month-day-year and the time of the 24-hour clock, as "03-07-2026 13:05:09".
std::string dateTimeText(const Date &date, double timeOfDay) {
    // This is whole seconds since midnight. For example, 47109.7 floors to 47109, which gives 13
    // hours, 309 seconds left, so 5 minutes and 9 seconds: "13:05:09"; the hour is taken modulo
    // 24.
    const long seconds = static_cast<long>(std::floor(timeOfDay));
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02ld:%02ld:%02ld", date.month, date.day,
                  date.year, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace

// This lays out the controls, wires every event, and points the engine's error sink at ErrHandler,
// so that engine reports during a run become log entries.
FrmBatchCon::FrmBatchCon() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterScreen);
    setBackColor(White);
    setPicture("batch.png");
    move(0, 0, 9720, 7530);

    LblTypeTip.move(240, 150, 3000, 285);
    LblTypeTip.setForeColor(White);
    LblTypeTip.setTransparent(true);
    // Three columns, the last wide enough for "SRT File using frame rate" in bold; a label never
    // wraps, which would push a word below its box.
    for (int i = 0; i < TargetTypeCount; ++i) {
        Label &label = LblType[i];
        // Column is i % 3 and row is i / 3. For example, i = 5 sits in column 2, row 1: x 360 +
        // 5760 = 6120, y 510 + 360 = 870, width 3360.
        label.move(360 + i % 3 * 2880, 510 + i / 3 * 360, i % 3 == 2 ? 3360 : 2760, 315);
        label.setWordWrap(false);
        label.setForeColor(White);
        label.setTransparent(true);
        label.setFontSize(10.5);
        // i is captured by value, so each label passes its own index.
        label.onClick = [this, i] { chooseTargetType(i); };
    }

    LblListTip.move(240, 2220, 1500, 255);
    ListIn.move(240, 2490, 5400, 2760);
    // This list has the same bounds as ListIn and stays hidden until runBatch swaps the two.
    ListInShow.move(240, 2490, 5400, 2760);
    ListInShow.setVisible(false);
    CmdOpen.move(5880, 2490, 1680, 420);
    CmdRemove.move(7680, 2490, 1680, 420);

    LblOptionTip.move(5880, 3120, 2100, 255);
    LblSmiOptions.move(8160, 3120, 1200, 255);
    setUpSmiOptionsLink(LblSmiOptions, Backdrop::Light);
    LblTipLastline.move(5880, 3495, 2520, 255);
    TxtLastline.move(8520, 3450, 840, 315);
    LblTipFrame.move(5880, 3900, 2520, 255);
    TxtFrame.move(8520, 3855, 840, 315);
    ChkHeader.move(5880, 4410, 3480, 360);
    ChkOffset.move(5880, 4890, 3480, 360);

    LblOutPath.move(240, 5505, 1200, 255);
    TxtSavePath.move(1440, 5460, 6360, 315);
    CmdSaveBrowse.move(7980, 5445, 1380, 345);
    LblProgress.move(240, 5985, 1200, 255);
    ProgressBar1.move(1440, 5955, 7920, 300);
    CmdStart.move(5400, 6510, 1800, 450);
    CmdExit.move(7560, 6510, 1800, 450);

    onLoad = [this] { load(); };
    // The close is cancelled only while a run is under way; otherwise it proceeds to onUnload.
    onQueryUnload = [this](bool &cancel) {
        // A run ends after the file in hand and then closes the window itself.
        if (running_) {
            stopAsked_ = true;
            cancel = true;
        }
    };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    CmdOpen.onClick = [this] { addSelectedFiles(); };
    ListIn.onFilesDropped = [this](const std::vector<std::string> &paths) {
        addDroppedFiles(paths);
    };
    CmdRemove.onClick = [this] { removeSelected(); };
    TxtSavePath.onFilesDropped = [this](const std::vector<std::string> &paths) {
        dropOutputFolder(paths);
    };
    CmdSaveBrowse.onClick = [this] { chooseOutputFolder(); };
    LblSmiOptions.onClick = [this] { app().show<FrmSmiSettings>(); };
    CmdStart.onClick = [this] { runBatch(); };

    setUpOptionControls(options());
    engine_.ErrHandler = [this] { ErrHandler(); };
    // The engine reads SMI styles through this pointer to a member, so the two live exactly as
    // long as this window.
    engine_.SmiStyles = &smiStyle_;
}

void FrmBatchCon::load() {
    setCaption("Batch Convert - Sorvanta");
    LblTypeTip.setText("Target Filetype:");
    for (int i = 0; i < TargetTypeCount; ++i)
        LblType[i].setText(std::string(TargetTypes[i].batchCaption));
    LblListTip.setText("File list:");
    CmdOpen.setText("Add Files");
    CmdRemove.setText("Remove");
    LblOptionTip.setText("Conversion Options");
    LblSmiOptions.setText("SMI Options");
    LblTipLastline.setText("Last line lasts (sec)");
    LblTipFrame.setText("Frame rate (Range 1-30)");
    LblOutPath.setText("Output path");
    CmdSaveBrowse.setText("Browse");
    LblProgress.setText("Progress");
    ProgressBar1.setRange(0, 100);
    ProgressBar1.setValue(0);
    CmdStart.setText("Start");
    CmdExit.setText("Exit");
    CommonDialog1.title = "Open";
    CommonDialog1.filter = SourceFilter;

    // Resetting on every load means a reopened window asks for the type again before Start is
    // accepted.
    targetType_ = -1;
    targetChosen_ = false;
    batchLog_.clear();
    // The program folder is handed to the engine before any run.
    engine_.ProgramFolder = services().programFolder();
    loadConvertSettings(services(), options());
}

void FrmBatchCon::leave() {
    storeConvertSettings(services(), options());
    showMainWindow(app());
}

void FrmBatchCon::chooseTargetType(int index) {
    if (running_)
        return;
    markChosenType(LblType, index);
    // ext_ is what convertListed puts after each base name.
    ext_ = TargetTypes[index].ext;
    targetChosen_ = true;
    targetType_ = index;
}

void FrmBatchCon::addSelectedFiles() {
    if (running_)
        return;
    CommonDialog1.fileName.clear();
    // Where the files listed last are, or else the output folder.
    CommonDialog1.initialDir =
        ListIn.listCount() > 0 ? ListIn.item(ListIn.listCount() - 1) : TxtSavePath.text();
    const std::vector<std::string> files = openFiles(CommonDialog1);
    if (files.empty())
        return;
    for (const std::string &file : files)
        ListIn.addItem(file);
    // The output folder follows the first chosen file, replacing whatever was typed.
    TxtSavePath.setText(folderOf(files.front()));
}

void FrmBatchCon::addDroppedFiles(const std::vector<std::string> &paths) {
    if (running_)
        return;
    // Dropped paths are listed unchecked; convertListed logs those that do not exist.
    for (const std::string &path : paths)
        ListIn.addItem(path);
}

void FrmBatchCon::removeSelected() {
    if (running_)
        return;
    // Removal happens only when an item is selected, that is, an index of 0 or above.
    if (ListIn.listIndex() >= 0)
        ListIn.removeItem(ListIn.listIndex());
}

void FrmBatchCon::dropOutputFolder(const std::vector<std::string> &paths) {
    if (running_ || paths.empty())
        return;
    // A dropped file stands for the folder that holds it.
    const std::string &dropped = paths.front();
    const std::string folder =
        withSlash(exists(dropped) && !isFolder(dropped) ? folderOf(dropped) : dropped);
    TxtSavePath.setText(folder);
    // The caret goes to the end of the folder text.
    TxtSavePath.setSelStart(static_cast<int>(charCount(folder)));
}

void FrmBatchCon::chooseOutputFolder() {
    if (running_)
        return;
    const std::string folder =
        BrowseForFolder(*this, "Please choose the folder to save...", TxtSavePath.text());
    // An empty result means the dialog was left without a choice, so the field stays as it was.
    if (!folder.empty())
        TxtSavePath.setText(withSlash(folder));
}

void FrmBatchCon::runBatch() {
    if (running_)
        return;
    // The slash is added before the checks, so that the folder + name concatenation in
    // convertListed builds a path inside the folder.
    if (!isBlank(TxtSavePath.text()) && !TxtSavePath.text().ends_with('/'))
        TxtSavePath.setText(TxtSavePath.text() + "/");
    if (ListIn.listCount() == 0)
        return ErrHandlerShow("Please add files to the list before conversion!");
    // The options are read into the engine before the checks; their range flags decide the last
    // two refusals.
    const TakenOptions taken = takeOptions(engine_, options());
    if (!targetChosen_ || targetType_ == -1)
        return ErrHandlerShow("Please choose the target file type!");
    if (isBlank(TxtSavePath.text()))
        return ErrHandlerShow("Please choose the output folder!");
    if (!taken.lastLineInRange)
        return ErrHandlerShow("Please input right value!\rLast line lasts for ? sec. Range 0~3600");
    if (!taken.frameRate || !frameRateInRange(*taken.frameRate))
        return ErrHandlerShow("Please input right value!\rFrame rate Range 1~30");

    hasErrors_ = false;
    running_ = true;
    stopAsked_ = false;
    setBusy(true);
    // The list is copied once; the run works from this snapshot, not from ListIn.
    const std::vector<std::string> files = ListIn.items();
    const std::string folder = TxtSavePath.text();
    // ListInShow mirrors the files still to do and loses its first item after each one.
    ListInShow.clear();
    for (const std::string &file : files)
        ListInShow.addItem(file);
    ListIn.setVisible(false);
    ListInShow.setVisible(true);

    // The new files' syncs wait for the end of the run, which brings them to the disk together
    // before it reports; a file that replaces another is synced before its rename all the same.
    DeferredSyncs newFiles;
    // The engine holds a pointer to this local object; it is cleared at the end of the loop,
    // before newFiles goes out of scope.
    engine_.NewFileSyncs = &newFiles;
    // The source of each file whose sync waits.
    std::vector<std::string> waiting;
    const int count = static_cast<int>(files.size());
    int done = 0;
    // The loop ends when every file is done, when a close was asked for, or when the window is no
    // longer loaded.
    while (done < count && !stopAsked_ && loaded()) {
        convertListed(files[done], folder);
        // This keeps waiting aligned index for index with newFiles, filling new slots with the
        // current source. For example, if file 0 adds one sync, file 1 none and file 2 two,
        // waiting becomes [f0, f2, f2].
        waiting.resize(newFiles.size(), files[done]);
        ++done;
        // For example, with three files the bar reads 33.3, then 66.7, then 100.
        ProgressBar1.setValue(done * 100.0 / count);
        ListInShow.removeItem(0);
        // Pumping events here is what lets a close request reach onQueryUnload and set stopAsked_.
        services().doEvents();
    }
    engine_.NewFileSyncs = nullptr;
    // Each index that syncAll yields is reported as a write failure, under the source found at
    // that index in waiting.
    for (const std::size_t file : newFiles.syncAll()) {
        source_ = waiting[file];
        reportWriteFailure();
    }
    setBusy(false);
    running_ = false;
    // If the window was closed during the loop, no log is written and no final message is shown.
    if (loaded())
        finishRun(done);
}

void FrmBatchCon::convertListed(const std::string &source, const std::string &folder) {
    source_ = source;
    const std::string_view name = fileNameOf(source);
    // The base name loses its last four characters. For example, "/in/song.lrc" with folder
    // "/out/" and ext_ "srt" gives "/out/song.srt".
    target_ = folder + std::string(sorvanta::left(name, static_cast<long>(charCount(name)) - 4)) +
              "." + ext_;
    // A missing source is logged and skipped; the run goes on.
    if (!exists(source))
        return addEntry("No such source file:" + source);
    // An existing target is never overwritten; the new name is logged so the user can find the
    // output.
    if (exists(target_)) {
        target_ = freeName(target_, ext_);
        addEntry("Target output file exists, save as:" + target_);
    }
    switch (convert(engine_, source, targetType_, target_)) {
    case ConversionResult::Converted:
        break;
    case ConversionResult::UnsupportedSource:
        engine_.Message = "Source file format not supported!";
        // Only the unsupported-source case sets ConvertFailed before the entry is made.
        engine_.ConvertFailed = true;
        ErrHandler();
        break;
    case ConversionResult::ReadFailed:
        engine_.Message = "Error loading source file. Conversion Failed!";
        ErrHandler();
        break;
    case ConversionResult::WriteFailed:
        reportWriteFailure();
        break;
    }
}

void FrmBatchCon::reportWriteFailure() {
    engine_.Message = "Error writing Target File. Conversion Failed!";
    ErrHandler();
}

SaveOutcome FrmBatchCon::writeBatchLog(const std::string &path) {
    LineWriter log;
    log.line("/* ");
    log.line("    Sorvanta  Batch Convert Log File");
    log.line("    Date & Time: " + dateTimeText(services().today(), services().timeOfDay()));
    log.line("*/ ");
    // Entries are separated by CR in memory and turned into CRLF here. Because every entry begins
    // with one, the first entry starts on its own line after the header.
    log.add(replaceAll(batchLog_, "\r", "\r\n"));
    // The log is written in the engine's current charset.
    return writeTextFile(path, log.take(), engine_.Charset);
}

void FrmBatchCon::finishRun(int converted) {
    if (hasErrors_) {
        const std::string log = programFilePath(services(), LogFileName);
        const SaveOutcome saved = writeBatchLog(log);
        const bool written = saved.ok();
        if (!written)
            ErrHandlerShow(
                withFailureCause("Can't write the batch log file:\r" + log, saved.cause));
        // The completion message is shown even when the log could not be written; the viewer opens
        // only for a written log.
        msgBox("Conversion completed with some files failing.", Icon::Information);
        if (written)
            showLog(log);
    } else {
        msgBox(std::to_string(converted) + " file(s) converted successfully!", Icon::Information);
    }
    // running_ is already false at this point, so onQueryUnload does not cancel this close.
    unload();
}

void FrmBatchCon::showLog(const std::string &path) {
    // The viewer may fail after this window has gone, so the message has no owner.
    Services &s = services();
    // The callback captures the services reference and a copy of path, never this, so it stays
    // usable after the window is gone.
    s.openDocument(path, [&s, path] {
        s.messageBox(nullptr, "The batch log could not be shown. It is saved as:\r" + path,
                     Icon::Exclamation, Buttons::Ok, kProgramTitle);
    });
}

void FrmBatchCon::addEntry(const std::string &entry) {
    // Each entry gets a CR in front of it, and any entry marks the run as having errors.
    batchLog_ += '\r';
    batchLog_ += entry;
    hasErrors_ = true;
}

void FrmBatchCon::ErrHandler() {
    // source_ is set by convertListed, or by the sync loop, before the engine can call this.
    addEntry("When converting the file " + source_ +
             " ,the following error occured:" + engine_.Message);
}

void FrmBatchCon::ErrHandlerShow(const std::string &message) {
    engine_.Message = message;
    // This shows the message only; unlike ErrHandler, it adds no log entry and does not set
    // hasErrors_.
    msgBox(engine_.Message, Icon::Exclamation, Buttons::Ok, CheckTitle);
}

} // namespace sorvanta
