#include "makers/frm_lrc_3.h"

#include "common/clock_text.h"
#include "common/ini_file.h"
#include "common/main_window.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "makers/lrc_timing_file.h"
#include "platform/app.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace sorvanta {

namespace {

constexpr Color White = rgb(255, 255, 255);
constexpr const char *DiskError = "Disk I/O Error!";
constexpr const char *TimingFileName = "makelrc2.tmp";

} // namespace

std::string offsetText(const std::string &typed) {
    const double value = numericValue(typed);
    // Adding 0 turns a minus zero into zero.
    const double offset = std::isfinite(value) ? value + 0.0 : 0.0;
    // The shortest digits that read back as the value, never in exponent form: a reader that takes
    // the offset's leading digits would read "1E-05" as 1. The longest text, of the smallest value
    // a double holds, has under 400 characters.
    char digits[512];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, offset, std::chars_format::fixed).ptr;
    return std::string(digits, end);
}

FrmLrc_3::FrmLrc_3() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setBackColor(White);
    setPicture("batch.png");
    move(0, 0, 7560, 6840);

    LblTip.move(360, 420, 6720, 420);
    LblTip.setForeColor(White);
    LblTip.setTransparent(true);
    Label *labels[] = {&Lbl1, &Lbl2, &Lbl3, &Lbl4, &Lbl5};
    TextBox *boxes[] = {&Txt1, &Txt2, &Txt3, &Txt4, &Txt5};
    for (int i = 0; i < 5; ++i) {
        labels[i]->move(720, 2340 + i * 540, 1200, 330);
        labels[i]->setTransparent(true);
        boxes[i]->move(2040, 2280 + i * 540, 4560, 390);
    }
    Txt5.setWidth(1800);
    Lbl6.move(3960, 4500, 600, 330);
    Lbl6.setTransparent(true);
    LblOffsetTip.move(2040, 4920, 5160, 330);
    LblOffsetTip.setTransparent(true);
    LblOffsetTip.setWordWrap(false);
    CmdClear.move(3840, 5640, 1320, 480);
    CmdFinish.move(5280, 5640, 1320, 480);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) {
        cancel = !StepDone && msgBox("If you exit at this time, everything will be LOST\rAre you "
                                     "sure?",
                                     Icon::Exclamation, Buttons::YesNo) != Answer::Yes;
    };
    onUnload = [this] {
        // Written to its LRC file, or given up with Yes to the exit question: either way no later
        // step reads this timing again. One that did not read stays as it is, used for nothing.
        std::error_code ignored;
        if (timingRead_)
            std::filesystem::remove(programFilePath(services(), TimingFileName), ignored);
        showMainWindow(app());
    };
    CmdClear.onClick = [this] { clearFields(); };
    CmdFinish.onClick = [this] { finish(); };
}

void FrmLrc_3::load() {
    setCaption("LRC Maker Mode 1 - Step 3 - Sorvanta");
    LblTip.setText("Step 3  Please input the following info (optional)");
    Lbl1.setText("Song");
    Lbl2.setText("Singer");
    Lbl3.setText("Album");
    Lbl4.setText("Editor");
    Lbl5.setText("Offset");
    Lbl6.setText("ms");
    LblOffsetTip.setText("postive number: every line show in advance, vice versa.");
    CmdClear.setText("Clear");
    CmdFinish.setText("Finish");
    CommonDialog.filter = "LRC Lyrics Files(*.lrc)|*.lrc";
    StepDone = false;
    LrcLines.clear();
    readTimings();
}

void FrmLrc_3::readTimings() {
    // The file stays until the window closes, so that a failed save loses no timing.
    const auto timing = readTimingFile(programFilePath(services(), TimingFileName));
    timingRead_ = timing.has_value();
    if (!timing) {
        msgBox(DiskError, Icon::Exclamation);
        return;
    }
    for (const TimedLine &line : *timing)
        LrcLines.push_back(formatTimeTag(line.tag.minutes, line.tag.seconds, line.tag.hundredths) +
                           line.text);
}

void FrmLrc_3::clearFields() {
    if (msgBox("Are you sure to clear?", Icon::Exclamation, Buttons::YesNo) != Answer::Yes)
        return;
    for (TextBox *box : {&Txt1, &Txt2, &Txt3, &Txt4, &Txt5})
        box->setText("");
}

std::string FrmLrc_3::lrcFileText() const {
    LineWriter out;
    out.headerLine("[ti:", Txt1.text(), "]");
    out.headerLine("[ar:", Txt2.text(), "]");
    out.headerLine("[al:", Txt3.text(), "]");
    out.headerLine("[by:", Txt4.text(), "]");
    if (!Txt5.text().empty())
        out.line("[offset:" + offsetText(Txt5.text()) + "]");
    for (const std::string &line : LrcLines)
        out.line(line);
    return out.take();
}

void FrmLrc_3::finish() {
    if (!timingRead_) {
        // A timing that did not read gives no LRC file: the error again, and the exit question.
        msgBox(DiskError, Icon::Exclamation);
        unload();
        return;
    }
    // Asked again until a name is chosen: Finish always ends with a file name.
    std::string path;
    while (path.empty() && loaded() && !app().ended())
        path = saveFile(CommonDialog);
    if (path.empty())
        return;
    if (const SaveOutcome saved = writeTextFile(path, lrcFileText(), Codec::forLocale());
        !saved.ok()) {
        msgBox(withFailureCause(DiskError, saved.cause), Icon::Exclamation);
        // The exit question decides; on No the window stays and Finish can be tried again.
        unload();
        return;
    }
    msgBox("LRC File Made Successfully!", Icon::Information);
    StepDone = true;
    unload();
}

} // namespace sorvanta
