/*
 * Runs the dictation step. Timer1 copies the player position into LblTime, F9 and F10 (the buttons
 * or the hotkeys Timer_Hotkey polls) mark a segment's start and end, Timer2 loops the segment, and
 * Line Finish appends a numbered block with the typed text to srt.tmp. Step buttons nudge either
 * mark and seek there; speed buttons set the player's rate. The hidden boxes TxtLrclineIn and
 * TxtLoadFinish take values written into them through their change events. StepDone decides
 * whether closing asks first and whether the main window comes back; allDone() sets it and opens
 * step 3.
 */
#include "makers/frm_srt_make_2.h"

#include "common/clock_text.h"
#include "common/hotkeys.h"
#include "common/ini_file.h"
#include "common/layout_scaler.h"
#include "common/main_window.h"
#include "engine/numbers.h"
#include "makers/checkpoint.h"
#include "makers/dictation_marking.h"
#include "makers/frm_srt_make_1.h"
#include "makers/frm_srt_make_3.h"
#include "makers/player_step.h"
#include "platform/app.h"

#include <algorithm>
#include <cmath>

namespace sorvanta {

namespace {

// The text of time zero that the clock and both mark boxes start with; resumeMarkingAt gets it as
// well.
constexpr const char *ZeroClock = "00:00:00.000";

constexpr const char *GuideTip =
    "Guide: When a certain line of subtitle starts, press 'Line Start'. When it ends, press "
    "'Line End'. I will repeat playing the video. All you need to do is recitation. Type the "
    "content of subtitle in the Textbox. When you finish typing, click 'Line Finished'";

// A pointer to member lets one table serve the layout, the captions and the click handlers of a
// button column.
struct StepButton {
    Button FrmSrtMake_2::*button;
    const char *caption;
    float step;
};

// Above the start box, then above the end box.
constexpr StepButton kStartSteps[] = {
    {&FrmSrtMake_2::CmdBack1, "-1s", -1.0f},
    {&FrmSrtMake_2::CmdBack2, "-0.1s", -0.1f},
    {&FrmSrtMake_2::CmdForward1, "+0.1s", 0.1f},
    {&FrmSrtMake_2::CmdForward2, "+1s", 1.0f},
};
// In the same order as kStartSteps, so index i has the same offset in both columns.
constexpr StepButton kEndSteps[] = {
    {&FrmSrtMake_2::CmdBack3, "-1s", -1.0f},
    {&FrmSrtMake_2::CmdBack4, "-0.1s", -0.1f},
    {&FrmSrtMake_2::CmdForward3, "+0.1s", 0.1f},
    {&FrmSrtMake_2::CmdForward4, "+1s", 1.0f},
};

struct SpeedButton {
    Button FrmSrtMake_2::*button;
    const char *caption;
    double rate;
};

// Each rate goes to the player unchanged; 1 is normal speed.
constexpr SpeedButton kSpeeds[] = {
    {&FrmSrtMake_2::CmdSpeed05, "0.5x", 0.5}, {&FrmSrtMake_2::CmdSpeed06, "0.6x", 0.6},
    {&FrmSrtMake_2::CmdSpeed08, "0.8x", 0.8}, {&FrmSrtMake_2::CmdSpeed1, "1x", 1},
    {&FrmSrtMake_2::CmdSpeed2, "2x", 2},      {&FrmSrtMake_2::CmdSpeed4, "4x", 4},
};

// A time moved by a step button; times never go below zero.
float stepped(float time, float step) {
    // The sum is taken in double, then narrowed by single(): 0.3 + -1.0 gives -0.7, which is
    // clamped to 0, while 2.5 + 0.1 gives 2.6.
    const float moved = single(static_cast<double>(time) + static_cast<double>(step));
    return moved < 0 ? 0.0f : moved;
}

} // namespace

// Only the path is fixed here; load() creates the file.
FrmSrtMake_2::FrmSrtMake_2() : workFile_(programFilePath(services(), "srt.tmp")) {
    setStartPosition(StartPosition::CenterScreen);
    move(0, 0, 12240, 9030);

    Image1.move(0, 0, 12120, 8700);
    Image1.setPicture("tool.png");
    Image1.setStretch(true);
    MediaPlayer1.move(240, 240, 6000, 4200);
    MediaPlayer1.setShowControls(true);
    TxtLrclineIn.setVisible(false);
    TxtLoadFinish.setVisible(false);

    LblTimeTip.move(6480, 300, 1260, 300);
    LblTime.move(7740, 240, 1800, 360);
    LblTime.setFontSize(12);
    CmdSave.move(9840, 210, 2040, 420);
    // The start column sits at x = 6480 + 645·i (6480, 7125, 7770, 8415), the end column at 9240 +
    // 645·i.
    for (int i = 0; i < 4; ++i) {
        (this->*kStartSteps[i].button).move(6480 + i * 645, 870, 600, 360);
        (this->*kEndSteps[i].button).move(9240 + i * 645, 870, 600, 360);
    }
    for (TextBox *box : {&TxtStart, &TxtEnd}) {
        box->setFont(Font{.name = "Arial", .size = 18});
        box->setAlignment(Alignment::Center);
    }
    TxtStart.move(6480, 1290, 2535, 600);
    TxtEnd.move(9240, 1290, 2535, 600);
    LblStartTip.move(6480, 1950, 2535, 300);
    LblEndTip.move(9240, 1950, 2535, 300);
    for (Label *tip : {&LblStartTip, &LblEndTip})
        tip->setAlignment(Alignment::Center);
    CmdStart.move(6480, 2370, 2535, 480);
    CmdEnd.move(9240, 2370, 2535, 480);
    CmdCancel.move(6480, 2970, 2535, 420);
    CmdLyricOK.move(9240, 2970, 2535, 420);
    LblSpeedTip.move(6480, 3600, 720, 300);
    // Six speed buttons, 765 apart, starting at x = 7200.
    for (int i = 0; i < 6; ++i)
        (this->*kSpeeds[i].button).move(7200 + i * 765, 3540, 720, 360);
    LblTip1.move(6480, 4020, 5295, 300);

    TxtLyric.move(240, 4680, 8880, 1560);
    TxtLyric.setMultiLine(true);
    TxtLyric.setVerticalScrollBar(true);
    TxtLyric.setFontSize(12);
    LblBrTip.move(240, 6300, 8880, 300);
    LblTip2.move(240, 6720, 8880, 1200);
    CmdNext.move(9360, 4680, 2415, 720);
    for (Label *label : {&LblTimeTip, &LblTime, &LblStartTip, &LblEndTip, &LblSpeedTip, &LblTip1,
                         &LblBrTip, &LblTip2}) {
        label->setForeColor(rgb(255, 255, 255));
        label->setTransparent(true);
    }

    // All three timers tick every 50 ms; load() starts Timer1 and Timer_Hotkey, and endLine()
    // starts Timer2.
    for (Timer *timer : {&Timer1, &Timer2, &Timer_Hotkey})
        timer->setInterval(50);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) { queryUnload(cancel); };
    onUnload = [this] { leave(); };
    onResize = [this] { resizeControls(*this); };
    CmdSave.onClick = [this] { saveCheckpoint(*this); };
    for (const StepButton &b : kStartSteps)
        (this->*b.button).onClick = [this, step = b.step] { adjustSegmentStart(step); };
    for (const StepButton &b : kEndSteps)
        (this->*b.button).onClick = [this, step = b.step] { adjustSegmentEnd(step); };
    for (const SpeedButton &b : kSpeeds)
        (this->*b.button).onClick = [this, rate = b.rate] { setPlaybackRate(rate); };
    CmdStart.onClick = [this] { startLine(); };
    CmdEnd.onClick = [this] { endLine(); };
    CmdCancel.onClick = [this] { cancelLine(); };
    CmdLyricOK.onClick = [this] { finishLine(); };
    CmdNext.onClick = [this] { allDone(); };
    TxtLyric.onKeyPress = [this](int &key) { lyricKeyPress(key); };
    // Values written into these hidden boxes are taken up here: a line counter in TxtLrclineIn,
    // and "true" in TxtLoadFinish.
    TxtLrclineIn.onChange = [this] { lineCounterHandedOver(); };
    TxtLoadFinish.onChange = [this] { loadFinished(); };
    Timer1.onTimer = [this] { updateClock(); };
    Timer2.onTimer = [this] { repeatSegment(); };
    Timer_Hotkey.onTimer = [this] {
        pollHotkeys(
            services(), CmdStart, [this] { startLine(); }, CmdEnd, [this] { endLine(); });
    };
}

void FrmSrtMake_2::load() {
    setCaption("SRT Maker Mode 2 - Step 2 - Sorvanta");
    CmdSave.setText("Save Checkpoint");
    // "none" and "false" are the idle values: lineCounterHandedOver() ignores "none", and
    // loadFinished() acts only on "true".
    TxtLrclineIn.setText("none");
    TxtLoadFinish.setText("false");
    LblTimeTip.setText("Current Pos:");
    LblTime.setText(ZeroClock);
    TxtStart.setText(ZeroClock);
    TxtEnd.setText(ZeroClock);
    LblStartTip.setText("Starting Time");
    LblEndTip.setText("Ending Time");
    for (const auto *steps : {kStartSteps, kEndSteps})
        for (int i = 0; i < 4; ++i)
            (this->*steps[i].button).setText(steps[i].caption);
    CmdStart.setText("Line Start F9");
    CmdEnd.setText("Line End F10");
    LblBrTip.setText(
        "Press 'Enter' is the same as click 'Line finish', for a new line press 'Ctrl+Enter'");
    LblTip1.setText("");
    CmdCancel.setText("Line Cancel");
    CmdLyricOK.setText("Line Finish");
    // Line Finish stays off until endLine() has marked an end.
    CmdLyricOK.setEnabled(false);
    LblTip2.setText(GuideTip);
    CmdNext.setText("All Done  Next>");
    LblSpeedTip.setText("Speed");
    for (const SpeedButton &b : kSpeeds)
        (this->*b.button).setText(b.caption);
    StepDone = false;
    lineCounter_ = 0;
    SegmentStart = 0;
    SegmentEnd = 0;
    Timer1.setEnabled(true);
    Timer_Hotkey.setEnabled(true);

    // Step 1 is closing and still holds the chosen file; a restore opens this step without it.
    const FrmSrtMake_1 *step1 = app().find<FrmSrtMake_1>();
    // Without step 1 the player gets an empty URL, so a restore opens this step with no media.
    playerStep([&] { MediaPlayer1.setURL(step1 ? step1->TxtFile.text() : std::string()); });
    // Stopped, so that playback waits for the user.
    playerStep([&] { MediaPlayer1.controls.stop(); });

    // A restore skips creating the work file; loadFinished() reopens it once TxtLoadFinish reads
    // "true".
    if (checkpointBeingRestored(app()))
        return;
    // A failure is only reported here; workFileCreated() tries again before step 3 is opened.
    if (!workFile_.create())
        reportUncreatedWorkFile();
}

void FrmSrtMake_2::reportUncreatedWorkFile() {
    msgBox("Can't create the work file:\r" + workFile_.path(), Icon::Exclamation);
}

bool FrmSrtMake_2::workFileCreated() {
    if (workFile_.created())
        return true;
    reportUncreatedWorkFile();
    return false;
}

void FrmSrtMake_2::queryUnload(bool &cancel) {
    if (StepDone)
        return;
    // Only No cancels; on Yes the window closes and leave() brings back the main window.
    cancel = msgBox("Are you sure to fail to make SRT?", Icon::Exclamation, Buttons::YesNo) ==
             Answer::No;
}

void FrmSrtMake_2::leave() {
    // The work file is closed on every way out, before the main window is shown.
    workFile_.close();
    if (!StepDone)
        showMainWindow(app());
}

void FrmSrtMake_2::discard() {
    StepDone = true;
    unload();
}

double FrmSrtMake_2::position() {
    // A player with no media reads -1: taken as it is, a mark would start before the media and a
    // step button would move it from there.
    return std::max(0.0, positionOf(MediaPlayer1));
}

void FrmSrtMake_2::seek(double seconds) {
    seekTo(MediaPlayer1, seconds);
}

// Runs every 50 ms; the position is narrowed to float, the type the marks are kept in.
void FrmSrtMake_2::updateClock() {
    LblTime.setText(formatTime(single(position())));
}

// The box copies the clock text, while SegmentStart reads the position afresh, so the two can
// differ by up to one 50 ms tick.
void FrmSrtMake_2::startLine() {
    TxtStart.setText(LblTime.text());
    SegmentStart = single(position());
    CmdEnd.setFocus();
}

void FrmSrtMake_2::endLine() {
    TxtEnd.setText(LblTime.text());
    SegmentEnd = single(position());
    // A player that has played to the end stands at 0: the segment ends with the media.
    if (SegmentEnd == 0) {
        double duration = 0;
        playerStep([&] { duration = MediaPlayer1.currentMedia.duration(); });
        SegmentEnd = single(duration);
        TxtEnd.setText(formatTime(SegmentEnd));
    }
    // Both mark buttons go off, Line Finish goes on, and Timer2 starts looping the marked segment.
    CmdStart.setEnabled(false);
    CmdEnd.setEnabled(false);
    CmdLyricOK.setEnabled(true);
    Timer2.setEnabled(true);
}

// Checked every 50 ms: with marks 12.0 to 15.5, the first tick that reads past 15.5 seeks back to
// 12.0.
void FrmSrtMake_2::repeatSegment() {
    if (single(position()) > SegmentEnd)
        seek(SegmentStart);
}

bool FrmSrtMake_2::appendBlock(const std::string &block) {
    if (workFile_.append(block))
        return true;
    msgBox("Can't write the work file:\r" + workFile_.path() +
               "\rThe subtitle is kept: try Line Finish again.",
           Icon::Exclamation);
    return false;
}

void FrmSrtMake_2::finishLine() {
    // The cap is checked before anything is written, so no block past kMaxDictationBlocks reaches
    // the file.
    if (lineCounter_ >= kMaxDictationBlocks) {
        msgBox("No more subtitles can be made in this run: it holds " +
                   std::to_string(kMaxDictationBlocks) + " already.",
               Icon::Exclamation);
        return;
    }
    // Block numbers start at 1: with 3 blocks written, the next is numbered 4. The counter rises
    // only after a successful append, so a retried write keeps its number.
    if (!appendBlock(dictationBlock(lineCounter_ + 1, SegmentStart, SegmentEnd, TxtLyric.text())))
        return;
    ++lineCounter_;
    // The next subtitle starts where this one ended, unless F9 marks another start.
    resumeMarkingAt(*this, SegmentEnd, ZeroClock);
    // Focus goes to Line Start, ready for the next subtitle.
    CmdStart.setFocus();
    // Two seconds back, to hear the new start coming.
    seek(std::fabs(position() - 2));
}

void FrmSrtMake_2::cancelLine() {
    // Resumes at the cancelled line's start, with focus on Line End so that the same start can get
    // a new end.
    resumeMarkingAt(*this, SegmentStart, ZeroClock);
    CmdEnd.setFocus();
}

void FrmSrtMake_2::adjustSegmentStart(float step) {
    SegmentStart = stepped(SegmentStart, step);
    TxtStart.setText(formatTime(SegmentStart));
    // Seeking to the moved start lets the user hear where it now falls.
    seek(SegmentStart);
}

void FrmSrtMake_2::adjustSegmentEnd(float step) {
    SegmentEnd = stepped(SegmentEnd, step);
    TxtEnd.setText(formatTime(SegmentEnd));
    // Two seconds before the end, with std::fabs keeping the target non-negative: an end at 1.5 s
    // seeks to 0.5 s.
    seek(std::fabs(static_cast<double>(SegmentEnd) - 2));
}

void FrmSrtMake_2::setPlaybackRate(double rate) {
    playerStep([&] { MediaPlayer1.settings.setRate(rate); });
}

void FrmSrtMake_2::allDone() {
    if (!workFileCreated())
        return;
    if (msgBox("Are you sure all the subtitles are made?", Icon::Question, Buttons::YesNo) !=
        Answer::Yes)
        return;
    // Set before unload(), so queryUnload() asks nothing and leave() leaves the main window
    // hidden.
    StepDone = true;
    // The app is taken before unload() and used afterwards to show step 3.
    App &program = app();
    unload();
    program.show<FrmSrtMake_3>();
}

void FrmSrtMake_2::lyricKeyPress(int &key) {
    // Enter is swallowed (key 0), so no line break goes into the text, and it finishes the line.
    if (key == keys::Enter) {
        key = 0;
        finishLine();
    } else if (key == keys::LineFeed) {
        // Ctrl+Enter arrives as LineFeed and is turned into Enter, so the box gets a line break.
        key = keys::Enter;
    }
}

void FrmSrtMake_2::lineCounterHandedOver() {
    if (TxtLrclineIn.text() == "none")
        return;
    // Text that checkpointLineCounter cannot read leaves the counter as it was.
    if (const std::optional<int> counter = checkpointLineCounter(TxtLrclineIn.text()))
        lineCounter_ = *counter;
}

void FrmSrtMake_2::loadFinished() {
    if (TxtLoadFinish.text() == "true") {
        // Reopens the work file for appending, rather than creating it anew.
        if (!workFile_.reopen())
            msgBox("Can't write the work file:\r" + workFile_.path(), Icon::Exclamation);
        TxtLoadFinish.setText("false");
        // The next start mark is the player's current position.
        SegmentStart = single(position());
        TxtStart.setText(formatTime(SegmentStart));
    }
    // Runs on every change of the box, whether or not it reads "true".
    playerStep([&] { MediaPlayer1.controls.pause(); });
}

} // namespace sorvanta
