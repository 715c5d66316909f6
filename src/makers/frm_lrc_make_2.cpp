#include "makers/frm_lrc_make_2.h"

#include "common/clock_text.h"
#include "common/ini_file.h"
#include "common/main_window.h"
#include "engine/numbers.h"
#include "makers/dictation_marking.h"
#include "makers/frm_lrc_make_1.h"
#include "makers/frm_lrc_make_2_lyric.h"
#include "makers/frm_lrc_make_3.h"
#include "makers/line_list_file.h"
#include "makers/player_step.h"
#include "platform/app.h"

#include <cmath>

namespace sorvanta {

namespace {

constexpr Color White = rgb(255, 255, 255);
constexpr Color Blue = rgb(0, 0, 255);
constexpr const char *ZeroClock = "00:00.00";
constexpr const char *MusicText = "( Music )";
constexpr const char *DiskError = "Disk I/O Error!";
// Line Start more than this many seconds after the segment's start (the end of the line before, or
// the beginning) puts a music entry first.
constexpr double MusicGap = 10;

// Sizes in pixels of 15 twips.
constexpr int px(int pixels) {
    return pixels * 15;
}

} // namespace

std::string dictationClockText(float position) {
    if (!(position >= 0.0f))
        return ZeroClock;
    // Every step in float, as the position is held.
    const float whole = std::floor(position);
    const auto minutes = static_cast<long>(std::floor(position / 60.0f));
    const auto seconds = static_cast<int>(static_cast<long>(whole) % 60);
    const auto hundredths = static_cast<int>(std::floor((position - whole) * 100.0f));
    return lrcClockText(minutes, seconds, hundredths);
}

FrmLrcMake_2::FrmLrcMake_2() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::CenterOwner);
    setPicture("tool.png");
    move(0, 0, px(600) + 120, px(418) + 450);

    LblTimeTip.move(px(24), px(16), px(90), px(20));
    LblTime.move(px(118), px(16), px(160), px(20));
    // The start on the left, the end on the right, each with its button below.
    LblStartTip.move(px(24), px(48), px(260), px(20));
    TxtStart.move(px(24), px(70), px(260), px(48));
    LblEndTip.move(px(316), px(48), px(260), px(20));
    TxtEnd.move(px(316), px(70), px(260), px(48));
    const Font clockFont{.name = "Arial", .size = 24};
    for (TextBox *box : {&TxtStart, &TxtEnd}) {
        box->setFont(clockFont);
        box->setAlignment(Alignment::Center);
    }
    CmdStart.move(px(24), px(126), px(260), px(30));
    CmdEnd.move(px(316), px(126), px(260), px(30));
    const Font lyricFont{.name = "Times New Roman", .size = 12};
    TxtLyric.move(px(24), px(170), px(552), px(30));
    TxtLyric.setFont(lyricFont);
    CmdLyricBrowse.move(px(24), px(208), px(260), px(32));
    CmdLyricOK.move(px(316), px(208), px(260), px(32));
    CmdLyricOK.setFont(lyricFont);
    LblTip2.move(px(24), px(252), px(552), px(52));
    LblTip2.setForeColor(Blue);
    LblTip2.setBackColor(White);
    MediaPlayer1.move(px(24), px(318), px(552), px(30));
    MediaPlayer1.setShowControls(true);
    CmdNext.move(px(416), px(372), px(160), px(32));
    ListLrc.setVisible(false);
    for (Label *label : {&LblTimeTip, &LblTime, &LblStartTip, &LblEndTip}) {
        label->setForeColor(White);
        label->setTransparent(true);
    }
    for (Timer *timer : {&Timer1, &Timer2})
        timer->setInterval(50);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) { askToLeave(cancel); };
    onUnload = [this] { leave(); };
    Timer1.onTimer = [this] { updateClock(); };
    Timer2.onTimer = [this] { repeatSegment(); };
    CmdStart.onClick = [this] { lineStart(); };
    CmdEnd.onClick = [this] { lineEnd(); };
    CmdLyricOK.onClick = [this] { lineFinished(); };
    // Enter finishes the line in every state, also before Line End; the key stays out of the box.
    TxtLyric.onKeyPress = [this](int &key) {
        if (key != keys::Enter)
            return;
        key = 0;
        lineFinished();
    };
    CmdLyricBrowse.onClick = [this] { openPicker(); };
    CmdNext.onClick = [this] { allDone(); };
}

void FrmLrcMake_2::load() {
    setCaption("LRC Maker Mode 2 - Step 2 - Sorvanta ");
    LblTimeTip.setText("Current Pos:");
    LblTime.setText(ZeroClock);
    LblStartTip.setText("Starting Time");
    TxtStart.setText(ZeroClock);
    LblEndTip.setText("Ending Time");
    TxtEnd.setText(ZeroClock);
    CmdStart.setText("Line Start");
    CmdEnd.setText("Line End");
    TxtLyric.setText("");
    CmdLyricBrowse.setText("Load from existing lyrics");
    CmdLyricOK.setText("Line Finished");
    CmdLyricOK.setEnabled(false);
    CmdNext.setText("All done! Next >");
    LblTip2.setText("Guide: When a certain line of lyrics starts, press 'Line Start'. When it "
                    "ends, press 'Line End'. I will repeat playing the music. All you need to do "
                    "is recitation. When you finish typing, click 'Line Finished'");
    StepDone = false;
    SegmentStart = 0;
    SegmentEnd = 0;
    LrcLines.clear();

    std::string audio;
    if (const FrmLrcMake_1 *step1 = app().find<FrmLrcMake_1>())
        audio = step1->TxtFile.text();
    // An audio file that does not open leaves the clock at zero; the user hears that it plays not.
    playerStep([&] { MediaPlayer1.setURL(audio); });
    playerStep([this] { MediaPlayer1.controls.stop(); });
    Timer1.setEnabled(true);
}

void FrmLrcMake_2::askToLeave(bool &cancel) {
    if (StepDone)
        return;
    cancel = msgBox("Are you sure to fail to make LRC file?", Icon::Exclamation, Buttons::YesNo) !=
             Answer::Yes;
}

void FrmLrcMake_2::leave() {
    // The picker serves this window only; its OK has nowhere to go once this one is gone.
    if (FrmLrcMake_2_Lyric *picker = app().find<FrmLrcMake_2_Lyric>())
        picker->unload();
    if (StepDone)
        app().show<FrmLrcMake_3>();
    else
        showMainWindow(app());
}

void FrmLrcMake_2::updateClock() {
    LblTime.setText(dictationClockText(single(position())));
}

void FrmLrcMake_2::lineStart() {
    TxtStart.setText(LblTime.text());
    if (position() - SegmentStart > MusicGap && roomForEntry()) {
        LrcLines.push_back("[" + dictationClockText(single(position())) + "]" + MusicText);
        ListLrc.addItem(MusicText);
    }
    SegmentStart = single(position());
    CmdEnd.setFocus();
}

void FrmLrcMake_2::lineEnd() {
    TxtEnd.setText(LblTime.text());
    SegmentEnd = single(position());
    CmdStart.setEnabled(false);
    CmdEnd.setEnabled(false);
    CmdLyricOK.setEnabled(true);
    Timer2.setEnabled(true);
    TxtLyric.setFocus();
}

void FrmLrcMake_2::repeatSegment() {
    if (single(position()) > SegmentEnd)
        seek(SegmentStart);
}

void FrmLrcMake_2::lineFinished() {
    // A full list keeps the window as it is, the typed line included.
    if (!roomForEntry())
        return;
    LrcLines.push_back("[" + TxtStart.text() + "]" + TxtLyric.text());
    ListLrc.addItem(TxtLyric.text());
    // The next line starts where this one ended, unless Line Start says otherwise.
    resumeMarkingAt(*this, SegmentEnd, ZeroClock);
    CmdEnd.setFocus();
}

bool FrmLrcMake_2::roomForEntry() {
    if (static_cast<int>(LrcLines.size()) < MaxEntries)
        return true;
    msgBox("No more lines can be added: an LRC file made here holds at most " +
               std::to_string(MaxEntries) + " lines.",
           Icon::Exclamation);
    return false;
}

void FrmLrcMake_2::openPicker() {
    app().show<FrmLrcMake_2_Lyric>();
}

void FrmLrcMake_2::allDone() {
    if (msgBox("Are you sure all the lyrics are timed?", Icon::Question, Buttons::YesNo) !=
        Answer::Yes)
        return;
    // On failure every entry stays here, and All done can be tried again.
    if (const SaveOutcome saved =
            writeLineList(programFilePath(services(), DictationFileName), LrcLines);
        !saved.ok()) {
        msgBox(withFailureCause(DiskError, saved.cause), Icon::Exclamation);
        return;
    }
    StepDone = true;
    unload();
}

double FrmLrcMake_2::position() {
    return positionOf(MediaPlayer1);
}

void FrmLrcMake_2::seek(double seconds) {
    seekTo(MediaPlayer1, seconds);
}

} // namespace sorvanta
