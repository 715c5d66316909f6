#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

class Form;
class FormView;

// What a window's common dialog holds between uses. The filter is "Description|pattern|...",
// patterns separated by ";" (e.g. "LRC Lyrics Files (*.lrc)|*.lrc|All files (*.*)|*.*").
struct FileDialog {
    std::string title;             // empty: the backend's default title
    std::string filter;            // empty: all files
    std::string fileName;          // preset name, and the name chosen last
    int filterIndex = 1;           // 1-based
    bool confirmOverwrite = false; // a save dialog that asks before an existing file is replaced
    bool fileMustExist = true;     // false: an open dialog also takes a name not on disk yet
    // Where the dialog opens when fileName names no folder: a folder, or a file that stands for
    // the folder holding it. Empty: where the user chose a file last.
    std::string initialDir = {};
};

struct FontDialog {
    Font font;            // preset, and the font chosen last
    bool effects = false; // offers underline and strikethrough
};

struct ColorDialog {
    Color color = 0; // preset, and the colour chosen last
};

// The services a window takes from the platform. Every dialog is modal to its owner (may be null).
class Services {
public:
    virtual ~Services() = default;

    // Creates the view of a form being loaded: it sets the views of the form's controls and the
    // engines of its media players; destroying it detaches them (timers stop, playback ends).
    virtual std::unique_ptr<FormView> createView(Form &form) = 0;
    // Returns when the form, already shown, has been hidden or unloaded.
    virtual void runModal(Form &form) = 0;

    // CR in the text breaks the line.
    virtual Answer messageBox(Form *owner, const std::string &text, Icon icon, Buttons buttons,
                              const std::string &title) = 0;
    // The text typed, or "" on Cancel.
    virtual std::string inputBox(Form *owner, const std::string &prompt, const std::string &title,
                                 const std::string &defaultText) = 0;
    // Full paths; empty on Cancel. Only open with `multiple` returns more than one.
    virtual std::vector<std::string> openDialog(Form *owner, const FileDialog &dialog,
                                                bool multiple) = 0;
    // Full path, or "" on Cancel.
    virtual std::string saveDialog(Form *owner, const FileDialog &dialog) = 0;
    virtual std::optional<Font> fontDialog(Form *owner, const FontDialog &dialog) = 0;
    virtual std::optional<Color> colorDialog(Form *owner, Color preset) = 0;
    // A file-system folder, or "" on Cancel. The chooser opens at the start folder (a file stands
    // for the folder holding it; empty: where the user chose last).
    virtual std::string folderDialog(Form *owner, const std::string &prompt,
                                     const std::string &startFolder) = 0;

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const std::string &text) = 0;
    virtual std::string clipboardText() = 0;

    // Lets pending window events (timers, clicks, repaints) run, then returns.
    virtual void doEvents() = 0;
    // Lets window events run as they come for `seconds` of the monotonic clock, sleeping while
    // there are none, and ends sooner once `endEarly` holds: it is asked before the wait and each
    // time the pending events have run (a window closed meanwhile, a clock gone far enough). True
    // when the time ran out, false when the condition ended the wait. A time of zero or less
    // returns at once.
    virtual bool wait(double seconds, const std::function<bool()> &endEarly = {}) = 0;
    // Seconds since midnight, with fraction.
    virtual double timeOfDay() = 0;
    // The date of the local clock.
    virtual Date today();
    // Seconds from an arbitrary start, never going back; for waits and free-running clocks.
    virtual double monotonicSeconds() = 0;
    // Whether the key (keys::F9, keys::F10) is down now, whichever window has the focus. Asked at
    // each poll of the hotkeys: a press too short for any poll to find it down counts as down at
    // the next one, once.
    virtual bool isKeyDown(int keyCode) = 0;

    // Starts a program with its arguments, each passed as it is, never through a shell.
    virtual bool startProgram(const std::string &program,
                              const std::vector<std::string> &arguments) = 0;
    // Opens a web address (or a document) with the desktop's handler.
    virtual bool openAddress(const std::string &address) = 0;
    // Shows a file in the desktop's viewer for its kind. onFailure runs, at once or later from the
    // event loop, when no viewer could be started or the opener reports that it failed.
    virtual void openDocument(const std::string &path, std::function<void()> onFailure) = 0;
    // The folder that holds the program, without a trailing separator unless it is the root.
    virtual std::string programFolder() = 0;
    // Ends the program once control returns to the event loop.
    virtual void endProgram() = 0;
};

} // namespace sorvanta
