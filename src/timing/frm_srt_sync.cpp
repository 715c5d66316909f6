#include "timing/frm_srt_sync.h"

#include "common/clock_text.h"
#include "common/hotkeys.h"
#include "common/layout_scaler.h"
#include "common/main_window.h"
#include "engine/numbers.h"
#include "engine/text.h"
#include "platform/app.h"
#include "timing/frm_srt_sync_load.h"
#include "timing/subtitle_times.h"
#include "timing/timing_target.h"

#include <algorithm>

namespace sorvanta {

namespace {

constexpr const char *AutoTip = "In automatically mode, the player will automatically repeat the "
                                "corresponding section of video clip to the subtitle.";
constexpr const char *OverlapQuestion =
    "Some subtitles share some same periods. What would you like to do? \r"
    "Click [Yes]:Keep the former subtitle, the latter one delay 0.01s\r"
    "Click [No]:Keep the latter subtitle, the former one ends prior to that\r"
    "Click [Cancel]:Keep them as they are, do not change";

constexpr Color White = rgb(255, 255, 255);

struct Adjust {
    Button FrmSrtSync::*button;
    const char *caption;
    double step;
};
// Each time's minus row above its plus row, the smallest step on the left.
constexpr Adjust StartAdjusts[] = {
    {&FrmSrtSync::CmdBack11, "-0.01s", -0.01},   {&FrmSrtSync::CmdBack12, "-0.05s", -0.05},
    {&FrmSrtSync::CmdBack13, "-0.1s", -0.1},     {&FrmSrtSync::CmdBack14, "-0.5s", -0.5},
    {&FrmSrtSync::CmdForward11, "+0.01s", 0.01}, {&FrmSrtSync::CmdForward12, "+0.05s", 0.05},
    {&FrmSrtSync::CmdForward13, "+0.1s", 0.1},   {&FrmSrtSync::CmdForward14, "+0.5s", 0.5},
};
constexpr Adjust EndAdjusts[] = {
    {&FrmSrtSync::CmdBack21, "-0.01s", -0.01},   {&FrmSrtSync::CmdBack22, "-0.05s", -0.05},
    {&FrmSrtSync::CmdBack23, "-0.1s", -0.1},     {&FrmSrtSync::CmdBack24, "-0.5s", -0.5},
    {&FrmSrtSync::CmdForward21, "+0.01s", 0.01}, {&FrmSrtSync::CmdForward22, "+0.05s", 0.05},
    {&FrmSrtSync::CmdForward23, "+0.1s", 0.1},   {&FrmSrtSync::CmdForward24, "+0.5s", 0.5},
};

struct Speed {
    Button FrmSrtSync::*button;
    const char *caption;
    double factor;
};
constexpr Speed Speeds[] = {
    {&FrmSrtSync::CmdSpeed05, "0.5x", 0.5}, {&FrmSrtSync::CmdSpeed06, "0.6x", 0.6},
    {&FrmSrtSync::CmdSpeed08, "0.8x", 0.8}, {&FrmSrtSync::CmdSpeed1, "1x", 1},
    {&FrmSrtSync::CmdSpeed2, "2x", 2},      {&FrmSrtSync::CmdSpeed4, "4x", 4},
};

// Runs a player call; one that fails (no video open, a file that cannot play) changes nothing,
// and the window goes on.
template <class Call> void tryPlayer(Call call) {
    try {
        call();
    } catch (const MediaError &) {
    }
}

// Sizes in pixels of 15 twips.
constexpr int px(int pixels) {
    return pixels * 15;
}

} // namespace

FrmSrtSync::FrmSrtSync() {
    setBorderStyle(BorderStyle::Sizable);
    setMinMaxButtons(true, true);
    setStartPosition(StartPosition::CenterScreen);
    move(0, 0, px(766), px(540));

    Image1.move(0, 0, px(766), px(510));
    Image1.setPicture("tool.png");
    Image1.setStretch(true);
    MediaPlayer1.move(px(8), px(8), px(440), px(330));

    // The right column: clock, number, text, then the start and the end with their buttons.
    LblTimeTip.move(px(460), px(10), px(90), px(20));
    LblTime.move(px(555), px(10), px(190), px(20));
    LblBack.move(px(460), px(36), px(290), px(28));
    LblNumber.move(px(466), px(40), px(278), px(20));
    LblNumber.setAlignment(Alignment::Center);
    TxtLyric.move(px(460), px(70), px(290), px(110));
    TxtLyric.setMultiLine(true);
    TxtLyric.setVerticalScrollBar(true);
    // The entry's text is shown, not edited: the table's text is what is saved, and text typed
    // here would be lost without a word at the next move.
    TxtLyric.setLocked(true);
    const auto timeBlock = [this](int top, Label &tip, TextBox &box, const Adjust(&adjusts)[8],
                                  Button &record) {
        tip.move(px(460), top + px(4), px(120), px(20));
        box.move(px(590), top, px(160), px(24));
        box.setEnabled(false);
        for (int i = 0; i < 8; ++i)
            (this->*adjusts[i].button)
                .move(px(460 + i % 4 * 73), top + px(30 + i / 4 * 29), px(70), px(26));
        record.move(px(460), top + px(90), px(290), px(30));
    };
    timeBlock(px(190), LblStartTip, TxtStart, StartAdjusts, CmdStart);
    timeBlock(px(322), LblEndTip, TxtEnd, EndAdjusts, CmdEnd);

    // Under the video: speed, auto repeat, moving between entries, and the save.
    LblSpeedTip.move(px(8), px(350), px(50), px(20));
    for (int i = 0; i < 6; ++i)
        (this->*Speeds[i].button).move(px(60 + i * 65), px(346), px(60), px(26));
    ChkAuto.move(px(8), px(380), px(440), px(30));
    ChkAuto.setGraphical(true);
    ChkAuto.setBackColor(White);
    CmdUp.move(px(8), px(418), px(144), px(30));
    CmdDown.move(px(156), px(418), px(144), px(30));
    CmdCancel.move(px(304), px(418), px(144), px(30));
    CmdJump.move(px(8), px(456), px(144), px(30));
    CmdFinish.move(px(156), px(456), px(292), px(30));
    for (Label *label : {&LblTimeTip, &LblTime, &LblStartTip, &LblEndTip, &LblSpeedTip}) {
        label->setForeColor(White);
        label->setTransparent(true);
    }
    LblBack.setBackColor(White);
    LblNumber.setBackColor(White);
    TxtSavefile.setVisible(false);
    for (Timer *timer : {&Timer1, &Timer2, &Timer_Hotkey})
        timer->setInterval(50);
    // Ticked before its handler is set: the record buttons start enabled, and the rule that ties
    // them to the box holds from the first click on.
    ChkAuto.setValue(1);

    onLoad = [this] { load(); };
    onQueryUnload = [this](bool &cancel) { askToLeave(cancel); };
    onUnload = [this] { leave(); };
    onResize = [this] { resizeControls(*this); };
    CmdUp.onClick = [this] { showPreviousSubtitle(); };
    CmdDown.onClick = [this] { showNextSubtitle(); };
    CmdJump.onClick = [this] { jumpToSubtitle(); };
    CmdStart.onClick = [this] { recordStartTime(); };
    CmdEnd.onClick = [this] { recordEndTime(); };
    for (const Adjust &a : StartAdjusts)
        (this->*a.button).onClick = [this, step = a.step] { adjustSegmentStart(step); };
    for (const Adjust &a : EndAdjusts)
        (this->*a.button).onClick = [this, step = a.step] { adjustSegmentEnd(step); };
    CmdCancel.onClick = [this] { restoreSubtitle(); };
    ChkAuto.onClick = [this] { toggleAutoRepeat(); };
    for (const Speed &s : Speeds)
        (this->*s.button).onClick = [this, factor = s.factor] { setPlaybackRate(factor); };
    Timer1.onTimer = [this] { updateClock(); };
    Timer2.onTimer = [this] { repeatSegment(); };
    Timer_Hotkey.onTimer = [this] {
        pollHotkeys(
            services(), CmdStart, [this] { recordStartTime(); }, CmdEnd,
            [this] { recordEndTime(); });
    };
    CmdFinish.onClick = [this] { saveTimedSubtitle(); };
    engine_.ErrHandler = [this] { ErrHandler(); };
}

void FrmSrtSync::load() {
    setCaption("SRT Timing - Step 2 - Sorvanta");
    TxtLyric.setText("");
    LblTimeTip.setText("Current Pos:");
    LblTime.setText("00:00:00.000");
    LblStartTip.setText("Starting Time");
    LblEndTip.setText("Ending Time");
    CmdStart.setText("Record Time F9");
    CmdEnd.setText("Record TimeF10");
    for (const auto &adjusts : {StartAdjusts, EndAdjusts})
        for (int i = 0; i < 8; ++i)
            (this->*adjusts[i].button).setText(adjusts[i].caption);
    LblNumber.setText("No. 0 / 0");
    CmdUp.setText("Pervious line");
    CmdDown.setText("Next line");
    CmdCancel.setText("Restore this line");
    CmdJump.setText("Jump to...");
    CmdFinish.setText("All Done! Save and Exit");
    ChkAuto.setText("Player Auto Repeat Enabled");
    ChkAuto.setToolTipText(AutoTip);
    LblSpeedTip.setText("Speed");
    for (const Speed &s : Speeds)
        (this->*s.button).setText(s.caption);
    for (Timer *timer : {&Timer1, &Timer2, &Timer_Hotkey})
        timer->setEnabled(true);

    tryPlayer([this] { MediaPlayer1.settings.setRate(1); });
    saved_ = false;
    if (const FrmSrtSync_load *setUp = app().find<FrmSrtSync_load>()) {
        videoPath_ = setUp->TxtFile.text();
        subtitlePath_ = setUp->TxtFileSrt.text();
    }
    tryPlayer([this] { MediaPlayer1.setURL(videoPath_); });
    tryPlayer([this] { MediaPlayer1.controls.stop(); });
    if (lowerAscii(right(subtitlePath_, 3)) == "ssa")
        engine_.readSSA(subtitlePath_);
    else
        engine_.readSRT(subtitlePath_);
    markersToBreaks();

    tryPlayer([this] { MediaPlayer1.controls.play(); });
    current_ = 1;
    commit_ = 0;
    TxtLyric.setText(engine_.Entries[1].Text);
    showSubtitle();
    seek(SegmentStart);
}

void FrmSrtSync::withdraw() {
    withdrawn_ = true;
    unload();
}

void FrmSrtSync::askToLeave(bool &cancel) {
    if (saved_ || withdrawn_)
        return;
    cancel = msgBox("Are you sure to fail to do SRT timing?", Icon::Exclamation, Buttons::YesNo) ==
             Answer::No;
}

void FrmSrtSync::leave() {
    if (!withdrawn_)
        showMainWindow(app());
}

void FrmSrtSync::showSubtitle() {
    if (commit_ != 0) {
        Entry &left = engine_.Entries[commit_];
        const StoredTime start = storedTime(SegmentStart);
        const StoredTime end = storedTime(SegmentEnd);
        left.StartMin = start.min;
        left.StartSec = start.sec;
        left.StartMs = start.ms;
        left.EndMin = end.min;
        left.EndSec = end.sec;
        left.EndMs = end.ms;
    }
    const int count = engine_.LineCount;
    LblNumber.setText("No. " + std::to_string(current_) + "  /  " + std::to_string(count) + " ");
    CmdUp.setEnabled(current_ != 1);
    CmdDown.setEnabled(current_ != count);
    loadWorkingTimes();
    seek(SegmentStart);
    if (!autoRepeat()) {
        CmdStart.setFocus();
        seek(SegmentStart - 2.0);
    }
}

void FrmSrtSync::loadWorkingTimes() {
    const Entry &e = engine_.Entries[current_];
    loadedStart_ = workingSeconds(e.StartMin, e.StartSec, e.StartMs);
    loadedEnd_ = workingSeconds(e.EndMin, e.EndSec, e.EndMs);
    // Judged on the stored fields: past 4 h 33 min the two singles of an entry that ends a
    // millisecond before it starts are equal.
    if (lengthMs(e) < 0)
        loadedEnd_ = single(loadedStart_ + 1.0);
    loadedStartText_ = storedTimeText(e.StartMin, e.StartSec, e.StartMs);
    loadedEndText_ = storedTimeText(e.EndMin, e.EndSec, e.EndMs);

    TxtStart.setText(loadedStartText_);
    TxtEnd.setText(loadedEndText_);
    SegmentStart = loadedStart_;
    SegmentEnd = loadedEnd_;
}

void FrmSrtSync::showPreviousSubtitle() {
    if (current_ > 1)
        moveTo(current_ - 1);
}

void FrmSrtSync::showNextSubtitle() {
    if (current_ < engine_.LineCount)
        moveTo(current_ + 1);
}

void FrmSrtSync::jumpToSubtitle() {
    const int count = engine_.LineCount;
    const std::string prompt =
        "Please input the number of subtitle to jump to (1-" + std::to_string(count) + ")";
    for (;;) {
        const std::string answer = inputBox(prompt, "Jump to", "");
        const double number = numericValue(answer);
        if (answer.empty() || number == current_)
            return;
        if (number >= 1 && number < count + 1)
            return moveTo(static_cast<int>(fix(number)));
    }
}

void FrmSrtSync::moveTo(int index) {
    commit_ = current_;
    current_ = index;
    TxtLyric.setText(engine_.Entries[current_].Text);
    showSubtitle();
}

void FrmSrtSync::recordStartTime() {
    TxtStart.setText(LblTime.text());
    SegmentStart = position();
    CmdEnd.setFocus();
}

void FrmSrtSync::recordEndTime() {
    TxtEnd.setText(LblTime.text());
    SegmentEnd = position();
    if (CmdDown.enabled())
        CmdDown.setFocus();
}

void FrmSrtSync::adjustSegmentStart(double step) {
    SegmentStart = std::max(0.0f, single(SegmentStart + step));
    TxtStart.setText(formatTime(SegmentStart));
    if (autoRepeat())
        seek(SegmentStart);
}

void FrmSrtSync::adjustSegmentEnd(double step) {
    SegmentEnd = std::max(0.0f, single(SegmentEnd + step));
    TxtEnd.setText(formatTime(SegmentEnd));
    if (autoRepeat() && SegmentEnd - SegmentStart > 2.0f)
        seek(SegmentEnd - 2.0);
}

void FrmSrtSync::restoreSubtitle() {
    TxtStart.setText(loadedStartText_);
    TxtEnd.setText(loadedEndText_);
    SegmentStart = loadedStart_;
    SegmentEnd = loadedEnd_;
    seek(loadedStart_);
    updateClock();
}

void FrmSrtSync::toggleAutoRepeat() {
    const bool on = autoRepeat();
    ChkAuto.setText(on ? "Player Auto Repeat Enabled" : "Player Auto Repeat Disabled");
    CmdStart.setEnabled(!on);
    CmdEnd.setEnabled(!on);
}

void FrmSrtSync::setPlaybackRate(double factor) {
    tryPlayer([&] { MediaPlayer1.settings.setRate(factor); });
}

void FrmSrtSync::updateClock() {
    float now = -1;
    tryPlayer([&] { now = single(MediaPlayer1.controls.currentPosition()); });
    LblTime.setText(formatTime(now));
}

void FrmSrtSync::repeatSegment() {
    if (!autoRepeat())
        return;
    float now = -1;
    tryPlayer([&] { now = single(MediaPlayer1.controls.currentPosition()); });
    // Played to the end of the video, the stretch has passed its end too, wherever that lies.
    if (now > SegmentEnd || MediaPlayer1.playedToEnd())
        seek(SegmentStart);
}

void FrmSrtSync::saveTimedSubtitle() {
    if (saveFailed_ && !chooseAnotherTarget())
        return;
    commit_ = current_;
    showSubtitle();
    tryPlayer([this] { MediaPlayer1.controls.pause(); });
    breaksToMarkers();
    endReversedEntries(engine_.Entries, engine_.LineCount);
    resolveOverlaps(engine_.Entries, engine_.LineCount, [this] {
        return msgBox(OverlapQuestion, Icon::Information, Buttons::YesNoCancel);
    });
    // The pass may have moved the entry on screen: a failed save keeps the window, whose next
    // save or move would otherwise write the times from before the pass back over it.
    loadWorkingTimes();
    engine_.Message.clear();
    const std::string target = TxtSavefile.text();
    if (lowerAscii(right(target, 3)) == "ssa")
        engine_.writeSSA(target);
    else
        engine_.writeSRT(target);
    if (!engine_.Message.empty()) {
        // The writer has shown its message. The work stays, with the overlap changes, so that it
        // can go to another target; the texts show their line breaks again, and the video plays
        // on as it did before the save paused it: nothing else in the window starts it again.
        markersToBreaks();
        saveFailed_ = true;
        tryPlayer([this] { MediaPlayer1.controls.play(); });
        return;
    }
    msgBox("SRT File Saved!\r" + target, Icon::Information, Buttons::Ok);
    saved_ = true;
    unload();
}

bool FrmSrtSync::chooseAnotherTarget() {
    dlgSave.title = "Save as";
    dlgSave.filter = TimedSubtitleFilter;
    dlgSave.fileName = TxtSavefile.text();
    dlgSave.confirmOverwrite = true;
    const std::string target = saveFile(dlgSave);
    if (target.empty())
        return false;
    // The dialog has asked before an existing file is replaced.
    if (refuseSourceAsTarget(*this, videoPath_, subtitlePath_, target) ||
        refuseUnwritableTarget(*this, target))
        return false;
    TxtSavefile.setText(target);
    return true;
}

float FrmSrtSync::position() {
    double now = 0;
    tryPlayer([&] { now = MediaPlayer1.controls.currentPosition(); });
    return std::max(0.0f, single(now));
}

void FrmSrtSync::seek(double seconds) {
    tryPlayer([&] {
        // The window plays the video all the time and has no play control of its own: once the
        // video has played to its end, where the player stands stopped, a seek plays on from
        // where it goes.
        const bool ended = MediaPlayer1.playedToEnd();
        MediaPlayer1.controls.setCurrentPosition(seconds);
        if (ended)
            MediaPlayer1.controls.play();
    });
}

void FrmSrtSync::breaksToMarkers() {
    for (int i = 1; i <= engine_.LineCount; ++i)
        engine_.Entries[i].Text = replaceAll(engine_.Entries[i].Text.str(), "\r\n", LineBreak);
}

void FrmSrtSync::markersToBreaks() {
    for (int i = 1; i <= engine_.LineCount; ++i)
        engine_.Entries[i].Text = replaceAll(engine_.Entries[i].Text.str(), LineBreak, "\r\n");
}

void FrmSrtSync::ErrHandler() {
    msgBox(engine_.Message, Icon::Exclamation, Buttons::Ok, "Error!");
}

} // namespace sorvanta
