/*
 * Helpers for LRC path names, and the input and output path boxes that two tool windows share.
 * wire() connects the browse buttons, the input box's change and drop events, and the output box's
 * change event; the owning window calls the other public methods before and after a run. The input
 * box's change handler suggests an output name and sets outputSuggested_, while any change to the
 * output box clears that flag. As a result, mayReplaceInput() asks only when the name in the box
 * came from the suggestion.
 */
#include "lrctools/lrc_file_boxes.h"

#include "common/output_file.h"
#include "common/same_file.h"
#include "engine/text.h"
#include "options/frm_options.h"
#include "platform/app.h"

#include <filesystem>

namespace sorvanta {

namespace {

long length(std::string_view s) {
    return static_cast<long>(charCount(s));
}

} // namespace

void caretToEnd(TextBox &box) {
    box.setSelStart(static_cast<int>(charCount(box.text())));
}

// Example: "/music/song.lrc" gives "song"; only '/' is taken as a folder separator.
std::string lrcBaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(left(name, length(name) - 4));
}

// Example: "/music/song.lrc" gives "/music/song-new.lrc".
std::string newLrcName(std::string_view path) {
    return std::string(left(path, length(path) - 4)) + "-new.lrc";
}

// No dot is required: "xlrc" passes, as does "A.LRC".
bool endsInLrc(std::string_view path) {
    return lowerAscii(right(path, 3)) == "lrc";
}

LrcFileBoxes::LrcFileBoxes(Form &window, TextBox &input, TextBox &output, Label &status,
                           FileDialog &openDialog, FileDialog &saveDialog, std::string openFilter,
                           std::string writeFailure)
    : window_(window), input_(input), output_(output), status_(status), openDialog_(openDialog),
      saveDialog_(saveDialog), openFilter_(std::move(openFilter)),
      writeFailure_(std::move(writeFailure)) {}

void LrcFileBoxes::wire(Button &browseInput, Button &browseOutput) {
    browseInput.onClick = [this] { chooseInputLrc(); };
    browseOutput.onClick = [this] { chooseOutputLrc(); };
    input_.onChange = [this] { suggestOutputName(); };
    output_.onChange = [this] { outputSuggested_ = false; };
    input_.onFilesDropped = [this](const std::vector<std::string> &paths) { dropInput(paths); };
}

bool LrcFileBoxes::pathsGiven() const {
    const std::string &in = input_.text();
    const std::string &out = output_.text();
    return !in.empty() && !out.empty() && endsInLrc(in) && endsInLrc(out);
}

bool LrcFileBoxes::mayReplaceInput() {
    if (!outputSuggested_ || !sameFile(output_.text(), input_.text()))
        return true;
    return window_.msgBox("File already exists, overwrite?", Icon::Exclamation, Buttons::YesNo) ==
           Answer::Yes;
}

void LrcFileBoxes::copyOutputPath() {
    if (!window_.app().form<FrmOptions>().OptB1.value())
        return;
    window_.services().clearClipboard();
    window_.services().setClipboardText(output_.text());
}

void LrcFileBoxes::chooseInputLrc() {
    status_.setText("");
    openDialog_.title = "Open";
    openDialog_.filter = openFilter_;
    const std::string name = window_.openFile(openDialog_);
    if (name.empty())
        return;
    input_.setText(name);
    // A browsed input always gets the name beside it, whatever the output folder rule says.
    output_.setText(newLrcName(name));
    // The flag is set only after the text: output_'s change handler clears it, so setting it first
    // would leave it false whenever that handler runs for this change.
    outputSuggested_ = true;
}

void LrcFileBoxes::chooseOutputLrc() {
    for (;;) {
        // The input's "-new.lrc" name is offered only when the input has at least four characters
        // to cut.
        if (length(input_.text()) >= 4)
            saveDialog_.fileName = newLrcName(input_.text());
        saveDialog_.title = "Save as";
        saveDialog_.filter = "LRC Lyrics File (*.lrc)|*.lrc";
        const std::string name = window_.saveFile(saveDialog_);
        if (name.empty())
            return;
        // Looked at, never opened: a FIFO chosen here would hold the window until a reader came.
        if (!isOutputFilePath(name)) {
            window_.msgBox(writeFailure_, Icon::Exclamation);
            return;
        }
        std::error_code error;
        // Answering No reopens the dialog; a failed existence check counts as no file and is not
        // asked about.
        if (std::filesystem::exists(name, error) &&
            window_.msgBox("File already exists, overwrite?", Icon::Exclamation, Buttons::YesNo) ==
                Answer::No)
            continue;
        output_.setText(name);
        return;
    }
}

void LrcFileBoxes::suggestOutputName() {
    caretToEnd(input_);
    const std::string &in = input_.text();
    // Needs more than four characters with a dot fourth from the end: "a.lrc" qualifies, ".lrc"
    // does not. Any extension is replaced, so "song.txt" suggests "song-new.lrc".
    if (length(in) > 4 && right(in, 4).substr(0, 1) == ".") {
        const FrmOptions &options = window_.app().form<FrmOptions>();
        // With OptA2 set, the base name goes into the folder that outputFolder() gives, without
        // the "-new" suffix.
        output_.setText(options.OptA2.value()
                            ? outputFolder(window_.app(), in) + lrcBaseName(in) + ".lrc"
                            : newLrcName(in));
        outputSuggested_ = true;
        caretToEnd(output_);
    }
    status_.setText("");
}

void LrcFileBoxes::dropInput(const std::vector<std::string> &paths) {
    if (paths.empty())
        return;
    input_.setText(paths.front());
    caretToEnd(input_);
}

} // namespace sorvanta
