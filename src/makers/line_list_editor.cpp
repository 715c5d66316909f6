/*
 * Runs step 1 of a maker, where the user builds the list in ListLrc by typing, importing,
 * removing, clearing and reordering lines. Every change goes through listChanged, which clears
 * keepResumeFile_. Loading resets the window and offers the resume file. Next writes the hand-over
 * file, sets StepDone and shows step 2. A close without StepDone goes through keepList, which
 * writes, deletes or leaves the resume file, or refuses the close. Only a reference to the
 * LineListWindow is kept, so it must outlive the window.
 */
#include "makers/line_list_editor.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "makers/line_list_file.h"
#include "platform/app.h"

#include <filesystem>

namespace sorvanta {

namespace {

constexpr Color White = rgb(255, 255, 255);

constexpr const char *ResumeUnreadable =
    "The list of last time could not be read.\rIt is kept until this list is changed.";
constexpr const char *ResumeUnwritable = "Disk I/O Error!\rThe list could not be kept for next "
                                         "time. Clear the list to exit without keeping it.";

} // namespace

LineListEditor::LineListEditor(const LineListWindow &window) : window_(window) {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setBackColor(White);
    setPicture("batch.png");
    move(0, 0, 7320, 7410);

    // The tip and the box in the picture's band, the list and its buttons below it.
    LblTip.move(360, 360, 6480, 600);
    LblTip.setForeColor(White);
    LblTip.setTransparent(true);
    TxtLrc.move(360, 1260, 4800, 420);
    TxtLrc.setFont({.name = "Times New Roman", .size = 12});
    CmdAdd.move(5400, 1245, 1440, 450);
    ListLrc.move(360, 2280, 4800, 4320);
    // The five list buttons stack 570 apart from the list's top: Up at 2280, Open at 2280 + 4 ×
    // 570 = 4560.
    Button *column[] = {&CmdUp, &CmdDown, &CmdDelete, &CmdClear, &CmdOpen};
    for (int i = 0; i < 5; ++i)
        column[i]->move(5400, 2280 + i * 570, 1440, 450);
    CmdNext.move(5400, 5580, 1440, 450);
    CmdExit.move(5400, 6150, 1440, 450);
    if (window_.whiteButtons)
        for (Button *b :
             {&CmdAdd, &CmdUp, &CmdDown, &CmdDelete, &CmdClear, &CmdOpen, &CmdNext, &CmdExit})
            b->setBackColor(White);

    onLoad = [this] { load(); };
    // A close is refused when keepList fails to write the resume file; after Next nothing is kept.
    onQueryUnload = [this](bool &cancel) { cancel = !StepDone && !keepList(); };
    // Only a close that is not the step to step 2 brings back the main window.
    onUnload = [this] {
        if (!StepDone)
            showMainWindow(app());
    };
    CmdAdd.onClick = [this] { addLine(); };
    TxtLrc.onKeyPress = [this](int &key) {
        if (key == keys::Enter) {
            // Setting the key to 0 keeps Enter from reaching the box; Enter then acts like Add.
            key = 0;
            addLine();
        }
    };
    CmdDelete.onClick = [this] { removeLine(); };
    CmdClear.onClick = [this] { clearList(); };
    CmdUp.onClick = [this] { moveLine(-1); };
    CmdDown.onClick = [this] { moveLine(1); };
    CmdOpen.onClick = [this] { importFile(); };
    CmdNext.onClick = [this] { goToStep2(); };
    CmdExit.onClick = [this] { unload(); };
}

void LineListEditor::load() {
    setCaption(window_.caption);
    LblTip.setText(window_.tip);
    CmdAdd.setText(window_.addCaption);
    CmdUp.setText("Up");
    CmdDown.setText("Down");
    CmdDelete.setText("Remove");
    CmdClear.setText("Clear");
    CmdOpen.setText(window_.openCaption);
    CmdNext.setText("Next >");
    CmdExit.setText("Exit");
    ListLrc.clear();
    StepDone = false;
    // Cleared before offerResume, which sets it again when the resume file cannot be read.
    keepResumeFile_ = false;
    offerResume();
}

void LineListEditor::offerResume() {
    const std::string path = programFilePath(services(), window_.resumeFile);
    // No resume file, or one that won't open, offers nothing and leaves the file alone.
    if (!opensForReading(path))
        return;
    if (msgBox(window_.resumeQuestion, Icon::Exclamation, Buttons::YesNo) == Answer::Yes) {
        const auto lines = readLineList(path);
        if (!lines) {
            // Left on disk and not written over at the close, so that nothing of it is lost.
            keepResumeFile_ = true;
            msgBox(ResumeUnreadable, Icon::Exclamation);
            return;
        }
        // The file stays until this list is kept again (Next or a close), so that a program
        // killed meanwhile loses nothing.
        setItems(*lines);
        return;
    }
    // Declining the offer deletes the resume file, so it is not offered again.
    dropResumeFile();
}

void LineListEditor::dropResumeFile() {
    std::error_code ignored;
    std::filesystem::remove(programFilePath(services(), window_.resumeFile), ignored);
}

void LineListEditor::setItems(const std::vector<std::string> &items) {
    ListLrc.clear();
    for (const std::string &item : items)
        ListLrc.addItem(item);
}

void LineListEditor::addLine() {
    // An empty box still adds an empty item.
    ListLrc.addItem(TxtLrc.text());
    listChanged();
    TxtLrc.setText("");
    TxtLrc.setFocus();
}

void LineListEditor::removeLine() {
    const int k = ListLrc.listIndex();
    // -1 means no item is selected; nothing is removed then.
    if (k < 0)
        return;
    ListLrc.removeItem(k);
    listChanged();
}

void LineListEditor::clearList() {
    if (msgBox(window_.clearQuestion, Icon::Exclamation, Buttons::YesNo) != Answer::Yes)
        return;
    ListLrc.clear();
    listChanged();
}

void LineListEditor::moveLine(int by) {
    const int k = ListLrc.listIndex();
    const int to = k + by;
    // Moves that would leave the list do nothing: Up on item 0 gives to = -1, and Down on the last
    // item gives to = listCount().
    if (k < 0 || to < 0 || to >= ListLrc.listCount())
        return;
    std::string text = ListLrc.item(k);
    ListLrc.removeItem(k);
    // Inserting at `to` after removing k puts the item exactly one place up or down, and the
    // selection follows it.
    ListLrc.addItem(std::move(text), to);
    ListLrc.setListIndex(to);
    listChanged();
}

void LineListEditor::importFile() {
    dlgCommonDialog.title = "Open";
    dlgCommonDialog.filter = window_.importFilter;
    const std::string path = openFile(dlgCommonDialog);
    if (path.empty())
        return;
    // Read whole before the list is touched: a file that fails to read leaves the list as it was.
    const auto lines = readLineList(path);
    if (!lines) {
        msgBox(window_.importFailure, Icon::Exclamation);
        return;
    }
    setItems(*lines);
    listChanged();
}

void LineListEditor::goToStep2() {
    // fewestLines comes from the maker's LineListWindow; a shorter list stays in this window.
    if (ListLrc.listCount() < window_.fewestLines) {
        msgBox(window_.tooFewLines, Icon::Exclamation);
        return;
    }
    // A failed write stays in this window with the list intact and the cause shown.
    if (const SaveOutcome saved =
            writeLineList(programFilePath(services(), window_.handOverFile), ListLrc.items());
        !saved.ok()) {
        msgBox(withFailureCause("Disk I/O Error!", saved.cause), Icon::Exclamation);
        return;
    }
    // The hand-over file holds the list now; a resume file would offer it again next time.
    if (!keepResumeFile_)
        dropResumeFile();
    // Set before unload, so that the close handlers skip keepList and do not show the main window.
    StepDone = true;
    // The App is taken while the window is still loaded; unload then releases the window, and step
    // 2 is shown through this reference.
    App &program = app();
    unload();
    window_.showStep2(program);
}

bool LineListEditor::keepList() {
    // An unread resume file that the list has not changed is left on disk as it is, and the close
    // goes on.
    if (keepResumeFile_)
        return true;
    if (ListLrc.listCount() == 0) {
        // An emptied list keeps nothing, not the list that was taken back from the file.
        dropResumeFile();
        return true;
    }
    // Writes the list over the resume file; if the write fails, false refuses the close, and
    // clearing the list lets the user leave.
    const SaveOutcome saved =
        writeLineList(programFilePath(services(), window_.resumeFile), ListLrc.items());
    if (saved.ok())
        return true;
    msgBox(withFailureCause(ResumeUnwritable, saved.cause), Icon::Exclamation);
    return false;
}

} // namespace sorvanta
