// The input and output boxes that the 2-lines-to-1 and 1-line-to-2 windows share: both Browse
// buttons with their dialogs, the drop on the input box, the suggested output name, the checks
// and questions before a run, and the output path on the clipboard after it.
#pragma once

#include "platform/form.h"

#include <string>
#include <string_view>

namespace sorvanta {

// The name of the file a path names, without its last four characters (its ".lrc").
std::string lrcBaseName(std::string_view path);
// The path without its last four characters, followed by "-new.lrc".
std::string newLrcName(std::string_view path);
// Whether the last three characters are "lrc" in any case.
bool endsInLrc(std::string_view path);
// Moves the caret behind the box's last character.
void caretToEnd(TextBox &box);

class LrcFileBoxes {
public:
    // `writeFailure` is the window's message for an output that cannot be written.
    LrcFileBoxes(Form &window, TextBox &input, TextBox &output, Label &status,
                 FileDialog &openDialog, FileDialog &saveDialog, std::string openFilter,
                 std::string writeFailure);

    // Wires the browse buttons, the input box's change and its drop.
    void wire(Button &browseInput, Button &browseOutput);

    // Both paths given and both ending in "lrc".
    bool pathsGiven() const;
    // When the suggested output is the input itself, asks before the run replaces it; false when
    // the user said No. A name the user typed or chose is not asked about.
    bool mayReplaceInput();
    // Puts the output path on the clipboard when the user option asks for it.
    void copyOutputPath();

private:
    void chooseInputLrc();
    void chooseOutputLrc();
    void suggestOutputName();
    void dropInput(const std::vector<std::string> &paths);

    Form &window_;
    TextBox &input_;
    TextBox &output_;
    Label &status_;
    FileDialog &openDialog_;
    FileDialog &saveDialog_;
    std::string openFilter_;
    std::string writeFailure_;
    // Whether the output box holds the name that the input suggested, not one typed or chosen.
    bool outputSuggested_ = false;
};

} // namespace sorvanta
