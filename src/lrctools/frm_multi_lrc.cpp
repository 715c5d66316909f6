/*
 * Joins a list of LRC files into one text file. combine() first checks the paths with refusal(),
 * then passes each listed file to combineFile(). combineFile() expands the file's tags, collects
 * its header information through a work file, sorts the entries and has combineSection() append
 * its section to one LineWriter over the target. The four option boxes are copied into
 * CombineOptions when a run starts; their settings are read in load() and stored in leave() under
 * the MultiLRC section. While running_ is set, the list and path handlers do nothing, and a close
 * request only sets stopAsked_, which the loop checks between files.
 */
#include "lrctools/frm_multi_lrc.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/output_file.h"
#include "common/same_file.h"
#include "engine/save.h"
#include "engine/text.h"
#include "lrctools/lrc_file_boxes.h"
#include "lrctools/lrc_tool_layout.h"
#include "options/frm_options.h"
#include "platform/app.h"

#include <filesystem>

namespace sorvanta {

namespace {

constexpr const char *Section = "MultiLRC";
// Holds the collected header lines between combineFile()'s write and its read-back;
// deleteWorkFiles() removes it after each run.
constexpr const char *HeaderWorkFile = "lrccon2.tmp";
constexpr int Capacity = 5000;

// A graphical box's captions and its settings key.
struct OptionBox {
    // A member pointer, so one table drives the constructor, load(), leave() and toggleCaption()
    // for all four boxes.
    CheckBox FrmMultiLrc::*box;
    const char *unchecked;
    const char *checked;
    // Stored as "1" when the box is checked and "2" otherwise; on load only a stored 1 checks the
    // box.
    const char *key;
};

// In the order the keys are stored.
constexpr OptionBox OptionBoxes[] = {
    {&FrmMultiLrc::Chkkh, "No line break between lines", "Line break between lines", "LineBreak"},
    {&FrmMultiLrc::Chkbl, "Remove Header Info", "Keep Header Info", "KeepHeader"},
    {&FrmMultiLrc::Chklj, "Do not include source LRC path", "Include source LRC path", "KeepPath"},
    {&FrmMultiLrc::ChkTime, "Remove time label in LRC", "Keep time label in LRC", "KeepLabel"},
};

constexpr std::pair<std::string_view, std::string_view> HeaderLabels[] = {
    {"ti", "Song:"}, {"ar", "Singer:"}, {"al", "Album:"}, {"by", "Editor:"}};

} // namespace

// Example: "[AR:Someone]" gives the tag "ar" from characters 2 and 3, and the value "Someone]"
// from character 5 on, cut at "]", so the result is "Singer:Someone". A value without "]" runs to
// the end of the line.
std::optional<std::string> headerInformation(std::string_view line) {
    const std::string tag = lowerAscii(mid(line, 2, 2));
    for (const auto &[name, label] : HeaderLabels)
        if (tag == name) {
            const std::string_view value = mid(line, 5);
            return std::string(label) + std::string(value.substr(0, value.find(']')));
        }
    return std::nullopt;
}

void combineSection(std::string_view path, const std::vector<std::string> &headers,
                    const std::vector<TagEntry> &entries, const CombineOptions &options,
                    std::string_view filler, LineWriter &out) {
    // With lineBreak, each header and lyric line is followed by CRLF; without it, they are joined
    // by two spaces on one long line, which end() closes.
    const std::string_view after = options.lineBreak ? "\r\n" : "  ";
    if (options.keepPath)
        out.line(path);
    if (options.keepHeader) {
        for (const std::string &header : headers) {
            out.add(header);
            out.add(after);
        }
        // Closes the single header line of the run-together form; with lineBreak, each header
        // already ended its own line.
        if (!options.lineBreak)
            out.end();
    }
    // Example, with lineBreak and keepLabel off and entries "a" and "b": one line "a  b  ", then
    // an empty line.
    for (const TagEntry &e : entries) {
        if (options.keepLabel)
            out.add(timeTagOf(e.minutes, e.seconds, e.hundredths));
        out.add(e.text.str());
        out.add(after);
    }
    if (!options.lineBreak)
        out.end();
    // Every section ends with one empty line: with lineBreak the last lyric line has already
    // ended, and without it the end() above closed the run, so this end() leaves a blank line
    // before the filler.
    out.end();
    // The TxtLine text, on a line of its own after every section, the last one included.
    if (!filler.empty())
        out.line(filler);
}

std::string combineSection(std::string_view path, const std::vector<std::string> &headers,
                           const std::vector<TagEntry> &entries, const CombineOptions &options,
                           std::string_view filler) {
    LineWriter out;
    combineSection(path, headers, entries, options, filler, out);
    return out.take();
}

FrmMultiLrc::FrmMultiLrc() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setBackColor(rgb(255, 255, 255));
    setPicture("batch.png");
    move(0, 0, 9720, 7530);

    LblTitle.move(240, 720, 9120, 600);
    LblFilelist.move(240, 2220, 1500, 255);
    ListIn.move(240, 2490, 5400, 2400);
    ListInShow.move(240, 2490, 5400, 2400);
    ListInShow.setVisible(false);
    CmdOpen.move(5880, 2490, 1680, 420);
    CmdRemove.move(7680, 2490, 1680, 420);
    Chkkh.move(5880, 3030, 3480, 360);
    Chkbl.move(5880, 3450, 3480, 360);
    Chklj.move(5880, 3870, 3480, 360);
    ChkTime.move(5880, 4290, 3480, 360);
    LblOption.move(240, 5085, 2640, 255);
    TxtLine.move(2880, 5040, 6480, 315);
    LblOut.move(240, 5505, 1200, 255);
    TxtSavePath.move(1440, 5460, 6360, 315);
    CmdSaveBrowse.move(7980, 5445, 1380, 345);
    LblProgress.move(240, 5925, 1200, 255);
    ProgressBar1.move(1440, 5895, 7920, 300);
    ProgressBar1.setRange(0, 100);
    CmdStart.move(5400, 6420, 1800, 450);
    CmdExit.move(7560, 6420, 1800, 450);
    setUpTitle(LblTitle);
    for (const OptionBox &option : OptionBoxes)
        (this->*option.box).setGraphical(true);

    onLoad = [this] { load(); };
    // During a run, a close is refused and turned into a stop request; combine() unloads the
    // window itself once the current file is done.
    onQueryUnload = [this](bool &cancel) {
        if (running_) {
            stopAsked_ = true;
            cancel = true;
        }
    };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    CmdOpen.onClick = [this] { addFiles(); };
    ListIn.onFilesDropped = [this](const std::vector<std::string> &paths) {
        addDroppedFiles(paths);
    };
    CmdRemove.onClick = [this] { removeFile(); };
    TxtSavePath.onFilesDropped = [this](const std::vector<std::string> &paths) {
        dropOutput(paths);
    };
    CmdSaveBrowse.onClick = [this] { browseOutput(); };
    for (const OptionBox &option : OptionBoxes) {
        CheckBox &box = this->*option.box;
        box.onClick = [this, &box] { toggleCaption(box); };
    }
    CmdStart.onClick = [this] { combine(); };
}

void FrmMultiLrc::load() {
    setCaption("LRC Combine - Sorvanta");
    LblTitle.setText(" Sorvanta - LRC Combine");
    LblFilelist.setText("File List:");
    CmdOpen.setText("Add Files");
    CmdRemove.setText("Remove");
    LblOption.setText("Copyright info between files");
    LblOut.setText("Out Path");
    CmdSaveBrowse.setText("Browse");
    LblProgress.setText("Progress");
    CmdStart.setText("Start");
    CmdExit.setText("Exit");
    CommonDialog1.title = "Open";
    CommonDialog1.filter = "LRC Lyrics Files (*.lrc)|*.lrc";
    CommonDialog2.title = "Save";
    CommonDialog2.filter = "TXT Text Files (*.txt)|*.txt";
    CommonDialog2.confirmOverwrite = true;
    for (const OptionBox &option : OptionBoxes) {
        CheckBox &box = this->*option.box;
        box.setText(option.unchecked);
        // Any stored value other than 1, including no value at all, leaves the box unchecked under
        // its unchecked caption.
        if (readProfileWholeNumber(services(), Section, option.key) == 1)
            box.setValue(1);
    }
}

void FrmMultiLrc::leave() {
    for (const OptionBox &option : OptionBoxes)
        writeProfile(services(), Section, option.key, (this->*option.box).value() == 1 ? "1" : "2");
    showMainWindow(app());
}

void FrmMultiLrc::toggleCaption(CheckBox &box) {
    for (const OptionBox &option : OptionBoxes)
        if (&(this->*option.box) == &box)
            box.setText(box.text() == option.checked ? option.unchecked : option.checked);
}

void FrmMultiLrc::addFiles() {
    if (running_)
        return;
    // Paths are added as given, with no duplicate check, so a file listed twice is combined twice.
    for (const std::string &path : openFiles(CommonDialog1))
        ListIn.addItem(path);
}

void FrmMultiLrc::addDroppedFiles(const std::vector<std::string> &paths) {
    if (running_)
        return;
    for (const std::string &path : paths)
        ListIn.addItem(path);
}

void FrmMultiLrc::removeFile() {
    if (!running_ && ListIn.listIndex() >= 0)
        ListIn.removeItem(ListIn.listIndex());
}

void FrmMultiLrc::dropOutput(const std::vector<std::string> &paths) {
    if (running_ || paths.empty())
        return;
    TxtSavePath.setText(paths.front());
    caretToEnd(TxtSavePath);
}

void FrmMultiLrc::browseOutput() {
    if (running_)
        return;
    const std::string name = saveFile(CommonDialog2);
    if (!name.empty())
        TxtSavePath.setText(name);
}

// The checks run in this order, and the first that fails gives the message: no output path, no
// sources, a source equal to the output, then an output that canReplace() rejects.
std::string FrmMultiLrc::refusal() const {
    const std::string &output = TxtSavePath.text();
    if (output.empty())
        return "Please select TXT save path!";
    if (ListIn.listCount() == 0)
        return "Please add LRC source files!";
    // Reading a source after the output replaced it would lose that source.
    for (const std::string &source : ListIn.items())
        if (sameFile(source, output))
            return "Target file cannot be the same as source file!";
    if (const SaveOutcome proof = canReplace(output); !proof.ok())
        return withFailureCause(UnwritableTargetMessage, proof.cause);
    return {};
}

void FrmMultiLrc::combine() {
    if (running_)
        return;
    if (const std::string refused = refusal(); !refused.empty()) {
        msgBox(refused, Icon::Exclamation);
        return;
    }
    CombineOptions options;
    options.lineBreak = Chkkh.value() == 1;
    options.keepHeader = Chkbl.value() == 1;
    options.keepPath = Chklj.value() == 1;
    options.keepLabel = ChkTime.value() == 1;
    const std::string output = TxtSavePath.text();
    const std::string filler = TxtLine.text();
    const std::vector<std::string> files = ListIn.items();

    running_ = true;
    stopAsked_ = false;
    setBusy(true);
    TxtSavePath.setLocked(true);
    // ListInShow gets a copy of the list and loses its first item after each file, so it shows the
    // files still to go.
    ListInShow.clear();
    for (const std::string &file : files)
        ListInShow.addItem(file);
    ListIn.setVisible(false);
    ListInShow.setVisible(true);

    // The sections go to the output as they are made; it takes the target's place once the run
    // is complete.
    TextFileWriter file(output, Codec::forLocale());
    LineWriter out(file);
    bool failed = false;
    bool added = false;
    const auto count = static_cast<int>(files.size());
    for (int k = 1; k <= count && !stopAsked_; ++k) {
        const std::string &path = files[static_cast<std::size_t>(k - 1)];
        if (combineFile(path, options, filler, out)) {
            added = true;
        } else {
            failed = true;
            msgBox("File No." + std::to_string(k) + " failed to combine.\r\n(Path:" + path + ")",
                   Icon::Exclamation);
        }
        // count is at least 1, because refusal() rejects an empty list; with three files the bar
        // goes to 33.3, 66.7 and 100.
        ProgressBar1.setValue(100.0 * k / count);
        ListInShow.removeItem(0);
        // Lets clicks and close requests through, which is the only way stopAsked_ can change
        // during the loop.
        services().doEvents();
    }
    setBusy(false);
    TxtSavePath.setLocked(false);
    // Work files are removed whether the run stopped, failed or completed.
    deleteWorkFiles();
    running_ = false;
    // A stopped run returns before finish(), so nothing written so far takes the target's place.
    if (stopAsked_) {
        unload();
        return;
    }
    // A run in which no file added its section leaves the output as it was, and makes no new one.
    if (added && out.finish() != WriteResult::Ok) {
        ListInShow.setVisible(false);
        ListIn.setVisible(true);
        msgBox(withFailureCause(UnwritableTargetMessage, file.failureCause()), Icon::Exclamation);
        return;
    }
    if (failed)
        msgBox("Conversion completed with some errors", Icon::Information);
    else
        msgBox(std::to_string(ListIn.listCount()) + " file(s) combined successfully!",
               Icon::Information);
    if (app().form<FrmOptions>().OptB1.value()) {
        services().clearClipboard();
        services().setClipboardText(output);
    }
    unload();
}

bool FrmMultiLrc::combineFile(const std::string &path, const CombineOptions &options,
                              const std::string &filler, LineWriter &out) {
    std::string headers;
    TagExpansion how;
    how.forms = TagForms::Extended;
    how.capacity = Capacity;
    how.textStartAtEnd = true;
    if (options.keepHeader)
        how.headerLine = [&headers](std::string_view line) {
            if (const std::optional<std::string> header = headerInformation(line))
                headers.append(*header).append("\r\n");
        };
    // nullopt when the file could not be expanded; every early return below comes before
    // combineSection(), so a failed file adds nothing to the output.
    const std::optional<int> count = expandTags(services(), path, how);
    if (!count)
        return false;
    // The header lines pass through their own work file.
    std::vector<std::string> headerLines;
    if (options.keepHeader) {
        const Codec &codec = Codec::forLocale();
        const std::string work = programFilePath(services(), HeaderWorkFile);
        // Written as a scratch file and committed; a failed commit or a failed read counts as a
        // failed source.
        TextFileWriter workFile(work, codec, TextFileWriter::ScratchFile{});
        workFile.write(headers);
        if (workFile.commit() != WriteResult::Ok)
            return false;
        const std::optional<std::string> written = readTextFile(work, codec);
        if (!written)
            return false;
        LineReader reader{*written};
        for (std::string_view line; reader.next(line);)
            headerLines.emplace_back(line);
    }
    std::optional<std::vector<TagEntry>> entries =
        loadTagEntries(services(), *count, TagFields::Numbers);
    if (!entries)
        return false;
    sortTagEntries(*entries);
    combineSection(path, headerLines, *entries, options, filler, out);
    return true;
}

void FrmMultiLrc::deleteWorkFiles() {
    deleteTagWorkFile(services());
    std::error_code ignored;
    // The error code absorbs a missing file, which is the case when no run kept headers.
    std::filesystem::remove(programFilePath(services(), HeaderWorkFile), ignored);
}

} // namespace sorvanta
