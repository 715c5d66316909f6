/*
 * Times the editor's lines against media and writes them as an SRT file, as step 2 of SRT Maker
 * Mode 1. LineText, Start and End are parallel arrays indexed from 1, with slot 0 empty and the
 * end marker right after the last line; CurrentLine is the line awaiting its marks. Timer1, on
 * once playback starts, copies the player's position into Clock, and every mark stores Clock
 * rather than reading the player itself. Timer2 catches playback started from the player's own
 * controls, and Timer_Hotkey hands the two mark actions to pollHotkeys. After each end mark but
 * the last, the progress file is rewritten.
 */
#include "makers/frm_srt_2.h"

#include "common/clock_text.h"
#include "common/display_font.h"
#include "common/hotkeys.h"
#include "common/ini_file.h"
#include "common/layout_scaler.h"
#include "common/main_window.h"
#include "engine/save.h"
#include "engine/text.h"
#include "makers/frm_srt_1.h"
#include "makers/line_list_file.h"
#include "makers/lrc_timing.h"
#include "makers/player_step.h"
#include "platform/app.h"

#include <cmath>
#include <filesystem>

namespace sorvanta {

namespace {

// The same name the editor's handOverFile uses; load deletes it once it is read.
constexpr const char *HandOverFile = "makesrt.tmp";
// The editor's resume file, which it offers when it opens.
constexpr const char *EditorResumeFile = "makesrt.sav";
// Rewritten after each end mark but the last, and deleted after a successful save.
constexpr const char *ProgressFile = "makesrt2.tmp";
// Sits in the slot after the last line; reaching it in markLineEnd ends the timing, and showLines
// shows it as the line after the last.
constexpr const char *EndMarker = "(End)";
constexpr const char *IdleClock = "00:00:00.000";
// Slots 0 to 5000: at most MaxSrtLines lines, the end marker after them, and room to insert.
constexpr int Slots = 5001;
// All three timers tick at this interval, so a mark can lag the player by up to one tick of Clock.
constexpr int TickMs = 50;

constexpr Color Grey = rgb(192, 192, 192);
constexpr Color Black = rgb(0, 0, 0);
constexpr Color Red = rgb(255, 0, 0);
constexpr Color White = rgb(255, 255, 255);

} // namespace

FrmSrt_2::FrmSrt_2() : LineText(Slots), Start(Slots), End(Slots) {
    setBorderStyle(BorderStyle::Sizable);
    setStartPosition(StartPosition::CenterScreen);
    setBackColor(White);
    move(0, 0, 10200, 7170);

    Image1.move(0, 0, 10080, 600);
    Image1.setPicture("tool.png");
    Image1.setStretch(true);
    CmdFont.move(120, 105, 1200, 420);
    CmdSrtAdd.move(1440, 105, 1950, 420);
    CmdSrtDel.move(3510, 105, 1950, 420);
    Lbl1.move(6600, 165, 1350, 300);
    LblNow.move(7950, 165, 1950, 300);
    for (Label *label : {&Lbl1, &LblNow}) {
        label->setTransparent(true);
        label->setForeColor(White);
        label->setWordWrap(false);
    }
    LblNow.setFontBold(true);
    MediaPlayer1.move(120, 720, 6300, 3840);
    MediaPlayer1.setShowControls(true);
    // Line Start takes the place of Open Media file once the media is open, Pause that of Start.
    CmdOpenMedia.move(6600, 720, 3300, 480);
    CmdAdd.move(6600, 720, 3300, 480);
    CmdAdd2.move(6600, 1320, 3300, 480);
    CmdStart.move(6600, 2040, 1560, 420);
    CmdPause.move(6600, 2040, 1560, 420);
    CmdStop.move(8340, 2040, 1560, 420);
    CmdBackward.move(6600, 2580, 1560, 420);
    CmdForward.move(8340, 2580, 1560, 420);
    CmdFinish.move(6600, 4080, 3300, 480);
    // Label4's arrow points at Label2, the current line, between the line before (Label1) and the
    // line after (Label3).
    Label4.move(120, 5340, 480, 540);
    Label1.move(600, 4740, 8880, 540);
    Label2.move(600, 5340, 8880, 540);
    Label3.move(600, 5940, 8880, 540);
    Label4.setForeColor(Red);
    Label4.setFontSize(18);
    Label4.setFontBold(true);
    Label4.setShrinkToFit(true);
    for (Label *line : {&Label1, &Label2, &Label3}) {
        line->setAlignment(Alignment::Center);
        line->setFontName("Arial");
        line->setFontSize(18);
        line->setForeColor(Grey);
        line->setShrinkToFit(true);
    }
    for (Timer *timer : {&Timer1, &Timer2, &Timer_Hotkey})
        timer->setInterval(TickMs);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) { askBeforeClosing(cancel); };
    onUnload = [this] { leave(); };
    onResize = [this] { resizeControls(*this); };
    CmdFont.onClick = [this] { chooseDisplayFont(); };
    CmdSrtAdd.onClick = [this] { insertLineAfter(); };
    CmdSrtDel.onClick = [this] { deleteNextLine(); };
    CmdOpenMedia.onClick = [this] { openMediaFile(); };
    CmdAdd.onClick = [this] { markLineStart(); };
    CmdAdd2.onClick = [this] { markLineEnd(); };
    CmdStart.onClick = [this] { startPlayback(); };
    CmdPause.onClick = [this] { pausePlayback(); };
    CmdStop.onClick = [this] { stopPlayback(); };
    CmdForward.onClick = [this] { forward(); };
    CmdBackward.onClick = [this] { stepBack(); };
    CmdFinish.onClick = [this] { saveSrtFile(); };
    Timer1.onTimer = [this] { updateClock(); };
    Timer2.onTimer = [this] { followPlayer(); };
    Timer_Hotkey.onTimer = [this] {
        pollHotkeys(
            services(), CmdAdd, [this] { markLineStart(); }, CmdAdd2, [this] { markLineEnd(); });
    };
}

void FrmSrt_2::load() {
    setCaption("SRT Maker Mode 1 - Step 2 - Sorvanta");
    CmdFont.setText("Font");
    CmdSrtAdd.setText("Add after the line");
    CmdSrtDel.setText("Delete next line");
    Lbl1.setText("Current Pos:");
    LblNow.setText(IdleClock);
    Label4.setText("->");
    CmdOpenMedia.setText("Open Media file");
    CmdAdd.setText("Line StartF9");
    CmdAdd2.setText("Line End F10");
    CmdStart.setText("Start");
    CmdPause.setText("Pause");
    CmdStop.setText("Stop");
    CmdForward.setText("Forward5s");
    CmdBackward.setText("Backward5s");
    CmdFinish.setText("Finish");
    // Line Start stays hidden until media opens, and Line End waits for a start mark.
    CmdAdd.setVisible(false);
    CmdAdd2.setEnabled(false);
    CmdPause.setVisible(false);
    CmdFinish.setEnabled(false);
    StepDone = false;
    for (Button *b : {&CmdStart, &CmdStop, &CmdForward, &CmdBackward})
        b->setEnabled(false);
    // Clock goes back to zero: a mark made before Timer1 first ticks stores this.
    TimedCount = 0;
    Clock = {};
    LastPosition = 0;

    if (!loadLines()) {
        // Back to the editor: nothing is timed yet, so there is nothing to ask about.
        backToEditor_ = true;
        unload();
        return;
    }
    std::error_code ignored;
    // Deleted once its lines are in LineText; a failed delete is ignored.
    std::filesystem::remove(programFilePath(services(), HandOverFile), ignored);
    CurrentLine = 1;
    showLines(CurrentLine);
    // Grey shows the current line as not yet started; markLineStart turns it black.
    Label2.setForeColor(Grey);
    Timer2.setEnabled(true);
    Timer_Hotkey.setEnabled(true);
}

bool FrmSrt_2::loadLines() {
    const std::string path = programFilePath(services(), HandOverFile);
    const auto handedOver = readLineList(path);
    if (!handedOver) {
        msgBox("Disk I/O Error!", Icon::Exclamation);
        // The editor offers its resume file when it opens: the list comes back to it as far as
        // the file can be read, and stays on disk otherwise.
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored))
            std::filesystem::rename(path, programFilePath(services(), EditorResumeFile), ignored);
        return false;
    }
    bool cut = false;
    // cut tells whether linesToTime dropped lines past MaxSrtLines.
    std::vector<std::string> lines = linesToTime(*handedOver, MaxSrtLines, cut);
    TotalLines = static_cast<int>(lines.size());
    for (int i = 1; i <= TotalLines; ++i)
        LineText[i] = std::move(lines[i - 1]);
    // Example: three lines fill slots 1 to 3 and the marker goes into slot 4.
    LineText[TotalLines + 1] = EndMarker;
    if (cut)
        msgBox("Only the first 4999 lines can be timed; the lines after them are left out.",
               Icon::Exclamation);
    return true;
}

void FrmSrt_2::askBeforeClosing(bool &cancel) {
    // Closing after a save, or on the way back to the editor, asks nothing.
    if (StepDone || backToEditor_)
        return;
    cancel = msgBox("Are you sure to fail to make subtitle?", Icon::Exclamation, Buttons::YesNo) !=
             Answer::Yes;
}

void FrmSrt_2::leave() {
    if (backToEditor_)
        app().show<FrmSrt_1>();
    else
        showMainWindow(app());
}

double FrmSrt_2::position() {
    return positionOf(MediaPlayer1);
}

void FrmSrt_2::seek(double seconds) {
    seekTo(MediaPlayer1, seconds);
}

// Recording the position after a stop or seek keeps followPlayer from taking that jump for
// playback begun in the player.
void FrmSrt_2::holdStopped() {
    LastPosition = position();
}

// current must be at least 1, as current - 1 is read; stepBack clamps CurrentLine for this.
void FrmSrt_2::showLines(int current) {
    Label1.setText(LineText[current - 1]);
    Label2.setText(LineText[current]);
    Label3.setText(LineText[current + 1]);
}

void FrmSrt_2::openMediaFile() {
    // Loops until a file opens or the dialog is cancelled; a cancel leaves the buttons and
    // MediaPath as they were.
    for (;;) {
        const std::string path = openFile(CommonDialog);
        if (path.empty())
            return;
        try {
            // MediaPath is kept so that Start can load the file again and play it from the
            // beginning.
            MediaPath = path;
            MediaPlayer1.setURL(MediaPath);
            MediaPlayer1.controls.stop();
            holdStopped();
            CmdOpenMedia.setVisible(false);
            CmdAdd.setVisible(true);
            for (Button *b : {&CmdStart, &CmdStop, &CmdForward, &CmdBackward})
                b->setEnabled(true);
            return;
        } catch (const MediaError &) {
            msgBox("Invalid media file!", Icon::Exclamation);
        }
    }
}

void FrmSrt_2::startPlayback() {
    Timer1.setEnabled(true);
    try {
        // "Start" plays from the beginning; after a pause the caption reads "End" and playback
        // goes on where it stands.
        if (CmdStart.text() == "Start")
            MediaPlayer1.setURL(MediaPath);
        MediaPlayer1.controls.play();
        CmdStart.setVisible(false);
        CmdPause.setVisible(true);
        CmdStop.setEnabled(true);
        CmdStart.setText("End");
    } catch (const MediaError &) {
        refuseMedia();
    }
}

// After a refused play or pause, the Start button comes back and the media dialog opens again.
void FrmSrt_2::refuseMedia() {
    msgBox("Invalid media file!", Icon::Exclamation);
    CmdStart.setVisible(true);
    CmdPause.setVisible(false);
    openMediaFile();
}

void FrmSrt_2::pausePlayback() {
    try {
        MediaPlayer1.controls.pause();
        CmdPause.setVisible(false);
        CmdStart.setVisible(true);
        // Keeping the paused position here stops followPlayer, which now sees Start visible, from
        // resuming on its next tick.
        LastPosition = MediaPlayer1.controls.currentPosition();
    } catch (const MediaError &) {
        refuseMedia();
    }
}

void FrmSrt_2::stopPlayback() {
    CmdStop.setEnabled(false);
    CmdPause.setVisible(false);
    CmdStart.setVisible(true);
    // Back to Start, so the next play reloads the file from the beginning.
    CmdStart.setText("Start");
    LblNow.setText(IdleClock);
    playerStep([&] { MediaPlayer1.controls.stop(); });
    seek(-1);
    holdStopped();
}

void FrmSrt_2::forward() {
    seek(position() + 5);
}

void FrmSrt_2::followPlayer() {
    const double now = position();
    // Start visible with the position moving means playback began from the player's own controls;
    // -1 is no position, which updateClock also shows as idle.
    if (CmdStart.visible() && now != LastPosition && now != -1) {
        Timer1.setEnabled(true);
        startPlayback();
    }
    LastPosition = position();
}

void FrmSrt_2::updateClock() {
    const double now = position();
    if (now == -1) {
        LblNow.setText(IdleClock);
        return;
    }
    Clock = splitPosition(now);
    LblNow.setText(srtClockText(Clock.hours, Clock.minutes, Clock.seconds, Clock.milliseconds));
}

void FrmSrt_2::markLineStart() {
    CmdAdd2.setEnabled(true);
    CmdAdd.setEnabled(false);
    CmdAdd2.setFocus();
    Label2.setForeColor(Black);
    Start[CurrentLine] = Clock;
}

void FrmSrt_2::markLineEnd() {
    CmdAdd.setEnabled(true);
    CmdAdd2.setEnabled(false);
    CmdAdd.setFocus();
    End[CurrentLine] = Clock;
    ++CurrentLine;
    if (LineText[CurrentLine] == EndMarker || TimedCount == TotalLines) {
        finishTiming();
        return;
    }
    ++TimedCount;
    writeProgressFile();
    // The three labels scroll up one line; only the new next line is read from LineText.
    Label1.setText(Label2.text());
    Label2.setText(Label3.text());
    Label3.setText(LineText[CurrentLine + 1]);
    Label2.setForeColor(Grey);
    // Goes back 2 seconds so the next line's start can be caught; fabs keeps the target from going
    // below zero: 7.0 goes to 5.0, and 1.5 to 0.5.
    seek(std::fabs(position() - 2));
}

void FrmSrt_2::finishTiming() {
    playerStep([&] { MediaPlayer1.controls.stop(); });
    holdStopped();
    // Disabled before the message, so that a key still held while it shows marks nothing more.
    for (Button *b : {&CmdAdd, &CmdStart, &CmdPause, &CmdStop, &CmdForward, &CmdBackward})
        b->setEnabled(false);
    // Every line is marked: a line added now would come after the end marker.
    CmdSrtAdd.setEnabled(false);
    CmdFinish.setEnabled(true);
    msgBox("SRT Timing Finished. Click 'Finish' to save", Icon::Information);
}

void FrmSrt_2::writeProgressFile() {
    // Nothing reads the progress file back; a write that fails costs the user nothing.
    writeTextFile(programFilePath(services(), ProgressFile),
                  progressFileText(LineText, Start, End, TimedCount), Codec::forLocale());
}

void FrmSrt_2::stepBack() {
    seek(position() - 5);
    const int k = lastStartBefore(Start, TimedCount, splitPosition(position()));
    for (int i = k + 1; i <= TimedCount; ++i) {
        Start[i] = {};
        End[i] = {};
    }
    // The line before the last one that starts before the new position is marked again; after
    // going back past every mark the count may stay below zero until the next end mark.
    CurrentLine = k - 1;
    TimedCount = k - 1;
    if (CurrentLine < 1)
        CurrentLine = 1;
    showLines(CurrentLine);
    Label2.setForeColor(Grey);
    CmdAdd.setEnabled(true);
    CmdAdd2.setEnabled(false);
}

void FrmSrt_2::insertLineAfter() {
    if (CmdPause.enabled())
        pausePlayback();
    // The cap keeps the shift below inside the slots, since it writes up to slot TotalLines + 2.
    if (TotalLines >= MaxSrtLines) {
        msgBox("Cannot add the line: a subtitle holds at most 4999 lines", Icon::Exclamation);
        return;
    }
    std::string answer = inputBox("Please input the subtitle to be added to next line\n"
                                  "If needed, enter '<BR>' for a blank line",
                                  "Please input subtitle");
    // An empty answer adds nothing, so a blank line is entered as <BR>, matched in any letter
    // case.
    if (answer.empty())
        return;
    if (equalsNoCase(answer, "<BR>"))
        answer.clear();
    // Example with TotalLines 3 and CurrentLine 1: slots 4 (the marker), 3 and 2 each move up one,
    // the new line goes into slot 2 and the marker ends in slot 5.
    for (int i = TotalLines + 1; i >= CurrentLine + 1; --i)
        LineText[i + 1] = LineText[i];
    ++TotalLines;
    LineText[CurrentLine + 1] = answer;
    showLines(CurrentLine);
}

void FrmSrt_2::deleteNextLine() {
    if (CmdPause.enabled())
        pausePlayback();
    // Example: with TotalLines 10, deleting works while CurrentLine is 7 or less, and a single
    // line is never deleted.
    if (TotalLines == 1 || CurrentLine > TotalLines - 3) {
        msgBox("Cannot delete next line", Icon::Exclamation);
        return;
    }
    if (msgBox("Are you sure to delete next line?\n" + LineText[CurrentLine + 1], Icon::Exclamation,
               Buttons::YesNo) != Answer::Yes)
        return;
    for (int i = CurrentLine + 2; i <= TotalLines; ++i)
        LineText[i - 1] = LineText[i];
    LineText[TotalLines] = EndMarker;
    --TotalLines;
    showLines(CurrentLine);
}

void FrmSrt_2::chooseDisplayFont() {
    // sorvanta:: is needed because the member of the same name hides the free function inside the
    // class.
    sorvanta::chooseDisplayFont(*this, CommonDialog3, Label2, {&Label1, &Label2, &Label3});
}

void FrmSrt_2::saveSrtFile() {
    dlgCommonDialog2.title = "Save as";
    dlgCommonDialog2.filter = "SRT Subtitle Files (*.srt)|*.srt";
    std::string path;
    // Cancel ends the save with nothing written; answering No to the overwrite question opens the
    // dialog again.
    for (;;) {
        path = saveFile(dlgCommonDialog2);
        if (path.empty())
            return;
        std::error_code error;
        // An error while checking counts as no file, so nothing is asked.
        if (!std::filesystem::exists(path, error) ||
            msgBox("File already exists, overwrite?", Icon::Exclamation, Buttons::YesNo) ==
                Answer::Yes)
            break;
    }
    if (!writeSrtFile(path))
        return;
    std::error_code ignored;
    // The progress file goes only after the SRT file is written; StepDone then lets the window
    // close to the main window without the question.
    std::filesystem::remove(programFilePath(services(), ProgressFile), ignored);
    msgBox("Save successfully!", Icon::Information);
    StepDone = true;
    unload();
}

bool FrmSrt_2::writeSrtFile(const std::string &path) {
    // All TotalLines lines are written, whatever TimedCount is.
    const SaveOutcome saved =
        writeTextFile(path, srtFileText(LineText, Start, End, TotalLines), Codec::forLocale());
    if (saved.ok())
        return true;
    // The marks stay, so that the user can save them under another name.
    msgBox(withFailureCause(
               "Cannot write the file! Please save it under another name or in another folder.",
               saved.cause),
           Icon::Exclamation);
    return false;
}

} // namespace sorvanta
