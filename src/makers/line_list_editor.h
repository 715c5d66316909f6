// The line list editor, step 1 of the makers that time typed lines: the user types the lines one
// by one or imports a text file, puts them in order, and Next hands them to step 2 in a file of
// the program's folder. A window left any other way keeps its list in a resume file, which the
// next opening offers to take back.
#pragma once

#include "platform/form.h"

#include <functional>
#include <string>
#include <vector>

namespace sorvanta {

// What tells one maker's editor from the other's.
struct LineListWindow {
    const char *caption;
    const char *tip;
    const char *addCaption;
    const char *openCaption;
    const char *importFilter;
    const char *resumeFile;
    const char *resumeQuestion;
    const char *clearQuestion;
    const char *importFailure;
    int fewestLines;
    const char *tooFewLines;
    const char *handOverFile;
    // White graphical buttons, or the standard ones.
    bool whiteButtons;
    // Shows step 2, which reads the hand-over file while it loads.
    void (*showStep2)(App &app);
};

class LineListEditor : public Form {
public:
    Label LblTip;
    TextBox TxtLrc;
    Button CmdAdd;
    ListBox ListLrc;
    Button CmdUp;
    Button CmdDown;
    Button CmdDelete;
    Button CmdClear;
    Button CmdOpen;
    Button CmdNext;
    Button CmdExit;
    FileDialog dlgCommonDialog;

    // Set by Next just before the window closes: the close then keeps no resume file and leaves
    // the main window hidden.
    bool StepDone = false;

protected:
    explicit LineListEditor(const LineListWindow &window);

private:
    void load();
    void offerResume();
    void addLine();
    void removeLine();
    void clearList();
    void moveLine(int by);
    void importFile();
    void goToStep2();
    // The resume file's part of a close; false keeps the window.
    bool keepList();
    void setItems(const std::vector<std::string> &items);
    void dropResumeFile();
    void listChanged() { keepResumeFile_ = false; }

    const LineListWindow &window_;
    // A resume file that could not be read stays as it is until the list is changed.
    bool keepResumeFile_ = false;
};

} // namespace sorvanta
