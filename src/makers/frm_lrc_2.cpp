/*
 * Times the handed-over lines by tapping along with one audio file. load resets the counters and
 * reads makelrc.tmp into LineText. Once audio is open, each tick of Timer1 samples the player's
 * position into Clock. Each Next Line click stores that sample in Tag and rewrites makelrc2.tmp in
 * full. Every handler shares LineText, Tag, TotalLines, TimedCount and CurrentLine. Before the
 * finishing tap CurrentLine equals TimedCount, and Backward sets both to the same value.
 */
#include "makers/frm_lrc_2.h"

#include "common/clock_text.h"
#include "common/display_font.h"
#include "common/ini_file.h"
#include "common/main_window.h"
#include "engine/text.h"
#include "makers/frm_lrc_3.h"
#include "makers/line_list_file.h"
#include "makers/lrc_timing_file.h"
#include "platform/app.h"

#include <filesystem>
#include <vector>

namespace sorvanta {

namespace {

// The middle label, the line tapped last, is black; the lines around it are grey.
constexpr Color White = rgb(255, 255, 255);
constexpr Color Grey = rgb(192, 192, 192);
constexpr Color Black = rgb(0, 0, 0);

constexpr const char *IdleClock = "00:00.00";
constexpr const char *EndLine = "(End)";
constexpr const char *DiskError = "Disk I/O Error!";
constexpr const char *InvalidAudio = "Invalid audio file!";
constexpr const char *HandOverFileName = "makelrc.tmp";
constexpr const char *TimingFileName = "makelrc2.tmp";

} // namespace

FrmLrc_2::FrmLrc_2() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setBackColor(White);
    setPicture("batch.png");
    move(0, 0, 9240, 6780);

    CmdFont.move(360, 360, 1080, 450);
    CmdLrcAdd.move(1560, 360, 2640, 450);
    CmdLrcDel.move(4320, 360, 1800, 450);
    Lbl1.move(6300, 420, 1140, 330);
    LblNow.move(7440, 390, 1320, 390);
    LblNow.setAlignment(Alignment::Right);
    LblNow.setFontSize(12);
    for (Label *label : {&Lbl1, &LblNow}) {
        label->setForeColor(White);
        label->setTransparent(true);
        label->setWordWrap(false);
    }
    Label *display[] = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        display[i]->move(360, 2400 + i * 720, 8400, 600);
        display[i]->setAlignment(Alignment::Center);
        display[i]->setFont({.name = "楷体_GB2312", .size = 18});
        display[i]->setForeColor(i == 1 ? Black : Grey);
        display[i]->setTransparent(true);
        display[i]->setShrinkToFit(true);
    }
    // Open Audio and Next Line share one place, as do Start and Pause: only one of each pair is
    // visible at a time.
    CmdOpenMedia.move(360, 4920, 2520, 720);
    CmdAdd.move(360, 4920, 2520, 720);
    CmdStart.move(3000, 4920, 1260, 720);
    CmdPause.move(3000, 4920, 1260, 720);
    CmdStop.move(4380, 4920, 1260, 720);
    CmdBackward.move(5760, 4920, 1440, 720);
    CmdForward.move(7320, 4920, 1440, 720);
    CmdNext.move(7320, 5820, 1440, 450);
    Timer1.setInterval(50);
    MediaPlayer1.setVisible(false);

    onLoad = [this] { load(); };
    // Closing is cancelled unless goToStep3 has set StepDone or the user answers Yes in
    // confirmExit.
    onQueryUnload = [this](bool &cancel) { cancel = !StepDone && !confirmExit(); };
    // makelrc.tmp is deleted on every close. The main window comes back here only when StepDone is
    // unset, since goToStep3 shows the next window itself.
    onUnload = [this] {
        dropHandOverFile();
        if (!StepDone)
            showMainWindow(app());
    };
    CmdOpenMedia.onClick = [this] { openAudio(); };
    CmdStart.onClick = [this] { startPlayback(); };
    CmdPause.onClick = [this] { pausePlayback(); };
    CmdStop.onClick = [this] { stopPlayback(); };
    CmdForward.onClick = [this] { forward(); };
    CmdBackward.onClick = [this] { backward(); };
    Timer1.onTimer = [this] { updateClock(); };
    CmdAdd.onClick = [this] { tap(); };
    CmdLrcAdd.onClick = [this] { insertLine(); };
    CmdLrcDel.onClick = [this] { deleteNextLine(); };
    CmdFont.onClick = [this] { chooseDisplayFont(); };
    CmdNext.onClick = [this] { goToStep3(); };
}

// Resets the texts, controls and counters on every load; the playing buttons stay disabled until
// openAudio accepts a file.
void FrmLrc_2::load() {
    setCaption("LRC Maker Mode 1 - Step 2 - Sorvanta");
    CmdFont.setText("Font...");
    CmdLrcAdd.setText("Add lyrics after current line");
    CmdLrcDel.setText("Delete next line");
    Lbl1.setText("Current Pos:");
    LblNow.setText(IdleClock);
    CmdOpenMedia.setText("Open Audio");
    CmdAdd.setText("Next Line");
    CmdAdd.setVisible(false);
    CmdStart.setText("Start");
    CmdPause.setText("Pause");
    CmdPause.setVisible(false);
    CmdStop.setText("Stop");
    CmdForward.setText("Forward 5s");
    CmdBackward.setText("Backward 5s");
    CmdNext.setText("Next");
    CmdNext.setEnabled(false);
    for (Button *b : {&CmdStart, &CmdStop, &CmdForward, &CmdBackward})
        b->setEnabled(false);
    TotalLines = 0;
    TimedCount = 0;
    CurrentLine = 0;
    StepDone = false;
    Clock = {};
    timingFileBehind_ = false;
    loadLines();
}

// Lines go in slots 1 to TotalLines and "(End)" in the next one: three lines fill slots 1 to 3 and
// slot 4 holds "(End)". A file that does not read gives no lines, so only "(End)" shows beside the
// error.
void FrmLrc_2::loadLines() {
    const auto handedOver = readLineList(programFilePath(services(), HandOverFileName));
    bool cut = false;
    const std::vector<std::string> lines =
        handedOver ? linesToTime(*handedOver, MaxTimedLines, cut) : std::vector<std::string>{};
    for (const std::string &line : lines)
        LineText[++TotalLines] = line;
    LineText[TotalLines + 1] = EndLine;
    showAround(0);
    if (!handedOver)
        msgBox(DiskError, Icon::Exclamation);
    else if (cut)
        msgBox("Only the first 999 lines can be timed; the lines after them are left out.",
               Icon::Exclamation);
}

void FrmLrc_2::openAudio() {
    for (;;) {
        // A Cancel brings the dialog once more; a second one leaves the window as it was.
        std::string path = openFile(CommonDialog);
        if (path.empty())
            path = openFile(CommonDialog);
        if (path.empty())
            return;
        // A file the player refuses gives the message and the dialog again; a taken one is left
        // stopped, so playback waits for Start.
        try {
            MediaPlayer1.setURL(path);
            MediaPlayer1.controls.stop();
        } catch (const MediaError &) {
            msgBox(InvalidAudio, Icon::Exclamation);
            continue;
        }
        // The file is kept for Start to load again, and Next Line takes the place of Open Audio.
        MediaPath = path;
        CmdOpenMedia.setVisible(false);
        CmdAdd.setVisible(true);
        for (Button *b : {&CmdStart, &CmdStop, &CmdForward, &CmdBackward})
            b->setEnabled(true);
        return;
    }
}

// Timer1 is off until playback starts, and stays off when it fails.
void FrmLrc_2::startPlayback() {
    Timer1.setEnabled(false);
    try {
        // The caption is "Start" at first and after Stop, when the file is loaded again; as
        // "Continue" it goes on from the pause.
        if (CmdStart.text() == "Start")
            MediaPlayer1.setURL(MediaPath);
        MediaPlayer1.controls.play();
    } catch (const MediaError &) {
        playerFailed();
        return;
    }
    Timer1.setEnabled(true);
    CmdStart.setVisible(false);
    CmdPause.setVisible(true);
    CmdStop.setEnabled(true);
    CmdStart.setText("Continue");
    CmdAdd.setFocus();
}

void FrmLrc_2::pausePlayback() {
    try {
        MediaPlayer1.controls.pause();
    } catch (const MediaError &) {
        playerFailed();
        return;
    }
    CmdPause.setVisible(false);
    CmdStart.setVisible(true);
}

// Start is shown again and a file asked for; a second Cancel keeps MediaPath as it was.
void FrmLrc_2::playerFailed() {
    msgBox(InvalidAudio, Icon::Exclamation);
    CmdStart.setVisible(true);
    CmdPause.setVisible(false);
    openAudio();
}

void FrmLrc_2::stopPlayback() {
    CmdStop.setEnabled(false);
    CmdPause.setVisible(false);
    CmdStart.setVisible(true);
    // The caption goes back to "Start", so the next Start loads the file again.
    CmdStart.setText("Start");
    LblNow.setText(IdleClock);
    try {
        MediaPlayer1.controls.stop();
    } catch (const MediaError &) {
    }
}

void FrmLrc_2::forward() {
    try {
        MediaPlayer1.controls.setCurrentPosition(MediaPlayer1.controls.currentPosition() + 5);
    } catch (const MediaError &) {
    }
}

void FrmLrc_2::backward() {
    try {
        MediaPlayer1.controls.setCurrentPosition(MediaPlayer1.controls.currentPosition() - 5);
    } catch (const MediaError &) {
    }
    double p = -1;
    try {
        p = MediaPlayer1.controls.currentPosition();
    } catch (const MediaError &) {
    }
    // A player with no position gives no time to go back to: every timing stays.
    if (p < 0)
        return;
    const TimeTag at = clockSample(p);
    int k = 0;
    while (k < TimedCount && tagBefore(Tag[k + 1], at))
        ++k;
    for (int i = k + 1; i <= TimedCount; ++i)
        Tag[i] = {};
    CurrentLine = k;
    TimedCount = k;
    showAround(k);
}

void FrmLrc_2::updateClock() {
    double p = -1;
    try {
        p = MediaPlayer1.controls.currentPosition();
    } catch (const MediaError &) {
    }
    // With no position the label reads the idle clock, but Clock keeps its last sample.
    if (p < 0) {
        LblNow.setText(IdleClock);
        return;
    }
    Clock = clockSample(p);
    LblNow.setText(lrcClockText(Clock.minutes, Clock.seconds, Clock.hundredths));
}

void FrmLrc_2::tap() {
    // With three lines, taps one to three time them; the fourth finds TimedCount equal to
    // TotalLines and ends the timing.
    ++CurrentLine;
    if (TimedCount == TotalLines) {
        finishTiming();
        return;
    }
    // The last tick's sample, not a fresh position: a tap can be up to one tick late
    // (FrmLrc2Test.EachTapTakesTheLastTicksSampleAndRewritesTheTimingFile).
    Tag[CurrentLine] = Clock;
    ++TimedCount;
    // A failed write still counts the tap; timingFileBehind_ makes goToStep3 write again.
    writeTimings();
    // The labels move up one line; after the last line the third shows "(End)".
    Label1.setText(Label2.text());
    Label2.setText(Label3.text());
    Label3.setText(LineText[CurrentLine + 1]);
}

bool FrmLrc_2::writeTimings() {
    std::vector<TimedLine> timed;
    timed.reserve(static_cast<std::size_t>(TimedCount));
    for (int i = 1; i <= TimedCount; ++i)
        timed.push_back({Tag[i], LineText[i]});
    const SaveOutcome saved = writeTimingFile(programFilePath(services(), TimingFileName), timed);
    timingFileBehind_ = !saved.ok();
    if (timingFileBehind_) {
        msgBox(withFailureCause(DiskError, saved.cause), Icon::Exclamation);
        return false;
    }
    // The lines are safe in the timing file now; until then the hand-over file kept them.
    dropHandOverFile();
    return true;
}

void FrmLrc_2::dropHandOverFile() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing, and a missing file is no error.
    std::filesystem::remove(programFilePath(services(), HandOverFileName), ignored);
}

// Next Line and the playing buttons are disabled, so no more taps come; Next is the way on.
void FrmLrc_2::finishTiming() {
    try {
        MediaPlayer1.controls.stop();
    } catch (const MediaError &) {
    }
    msgBox("LRC Timing finished, please click 'Next'", Icon::Information);
    for (Button *b : {&CmdAdd, &CmdStart, &CmdPause, &CmdStop, &CmdForward, &CmdBackward})
        b->setEnabled(false);
    CmdNext.setEnabled(true);
}

void FrmLrc_2::insertLine() {
    if (CmdPause.enabled())
        pausePlayback();
    if (TotalLines >= MaxTimedLines) {
        msgBox("Can not add more lines: 999 lines at most", Icon::Exclamation);
        return;
    }
    std::string text = inputBox("Please enter the lyrics to be added to next line\nif a blank "
                                "line is needed, enter'<BR>'",
                                "Please input lyrics");
    // An empty answer adds nothing; "<BR>" in any letter case adds an empty line.
    if (text.empty())
        return;
    if (equalsNoCase(text, "<BR>"))
        text.clear();
    // The "(End)" slot and the slots down to the one after CurrentLine move up by one. With three
    // lines and CurrentLine 1, slots 4 to 2 go to 5 to 3, and the text lands in slot 2.
    for (int i = TotalLines + 1; i >= CurrentLine + 1; --i)
        LineText[i + 1] = LineText[i];
    LineText[CurrentLine + 1] = std::move(text);
    ++TotalLines;
    showAround(CurrentLine);
}

void FrmLrc_2::deleteNextLine() {
    if (CmdPause.enabled())
        pausePlayback();
    // Only the line after CurrentLine can go, and before the finishing tap it is never timed, so
    // Tag stays matched to the lines. After that tap CurrentLine exceeds TotalLines - 1 and
    // nothing is deleted.
    if (CurrentLine > TotalLines - 1 || TotalLines == 1) {
        msgBox("Can not delete next line", Icon::Exclamation);
        return;
    }
    if (msgBox("Are you sure to delete next line?\n" + LineText[CurrentLine + 1], Icon::Exclamation,
               Buttons::YesNo) != Answer::Yes)
        return;
    // With four lines and CurrentLine 2, slots 4 and 5 move to 3 and 4 and TotalLines becomes 3.
    for (int i = CurrentLine + 2; i <= TotalLines + 1; ++i)
        LineText[i - 1] = LineText[i];
    --TotalLines;
    // After the finishing tap an insert leaves its text, not "(End)", in the slot after the last
    // line, and the move above keeps it there: that slot is made "(End)" again, so that the third
    // label shows "(End)" when no line follows.
    LineText[TotalLines + 1] = EndLine;
    showAround(CurrentLine);
}

void FrmLrc_2::showAround(int k) {
    Label1.setText(k == 0 ? "" : LineText[k - 1]);
    Label2.setText(k == 0 ? "" : LineText[k]);
    Label3.setText(LineText[k + 1]);
}

void FrmLrc_2::chooseDisplayFont() {
    sorvanta::chooseDisplayFont(*this, CommonDialog2, Label2, {&Label1, &Label2, &Label3});
}

void FrmLrc_2::goToStep3() {
    // Step 3 reads the timing file: one that missed the last tap would lose the lines after it.
    if (TimedCount > 0 && timingFileBehind_ && !writeTimings())
        return;
    App &program = app();
    // StepDone is set before unload, so closing asks nothing and onUnload leaves the next window
    // to this method.
    StepDone = true;
    // With nothing timed there is no step 3: the main window is shown here instead.
    if (TimedCount == 0) {
        msgBox("You havn't time any lyrics!", Icon::Exclamation);
        unload();
        showMainWindow(program);
        return;
    }
    unload();
    program.show<FrmLrc_3>();
}

bool FrmLrc_2::confirmExit() {
    try {
        MediaPlayer1.controls.pause();
    } catch (const MediaError &) {
    }
    if (msgBox("If you exit now, everything will be LOST\rAre you sure to exit?", Icon::Exclamation,
               Buttons::YesNo) == Answer::Yes)
        return true;
    // Playback starts again on No, also when it was paused or stopped before the close: kept as
    // the window has always done it
    // (FrmLrc2Test.NoToTheExitQuestionPlaysAgainAndYesLeavesTheTimingFile).
    try {
        MediaPlayer1.controls.play();
    } catch (const MediaError &) {
    }
    return false;
}

} // namespace sorvanta
