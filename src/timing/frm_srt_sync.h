// Subtitle timing, step 2: plays the video and shows one subtitle entry at a time; the user takes
// new start and end times from the playback (F9/F10 or the record buttons), nudges them, lets the
// player repeat the entry's stretch, moves between entries, and saves the re-timed subtitle.
#pragma once

#include "engine/engine.h"
#include "platform/form.h"

#include <cstdint>
#include <string>

namespace sorvanta {

// The kinds of file the re-timed subtitle is saved as.
inline constexpr const char *TimedSubtitleFilter =
    "SRT Subtitle Files (*.srt)|*.srt|SSA Subtitle Files (*.ssa)|*.ssa"
    "|Ulead VideoStudio Subtitle Files (*.utf)|*.utf";

class FrmSrtSync : public Form {
public:
    FrmSrtSync();

    Image Image1;
    MediaPlayer MediaPlayer1;
    Label LblTimeTip;
    Label LblTime;
    Label LblBack;
    Label LblNumber;
    TextBox TxtLyric;
    Label LblStartTip;
    TextBox TxtStart;
    Button CmdBack11, CmdBack12, CmdBack13, CmdBack14;
    Button CmdForward11, CmdForward12, CmdForward13, CmdForward14;
    Button CmdStart;
    Label LblEndTip;
    TextBox TxtEnd;
    Button CmdBack21, CmdBack22, CmdBack23, CmdBack24;
    Button CmdForward21, CmdForward22, CmdForward23, CmdForward24;
    Button CmdEnd;
    Label LblSpeedTip;
    Button CmdSpeed05, CmdSpeed06, CmdSpeed08, CmdSpeed1, CmdSpeed2, CmdSpeed4;
    CheckBox ChkAuto;
    Button CmdUp;
    Button CmdDown;
    Button CmdCancel;
    Button CmdJump;
    Button CmdFinish;
    Timer Timer1;
    Timer Timer2;
    Timer Timer_Hotkey;
    TextBox TxtSavefile;
    FileDialog dlgSave;

    // The subtitle gave at least one entry to time.
    bool holdsEntries() const { return engine_.LineCount > 0; }
    // The reader failed and has said so.
    bool readFailed() const { return engine_.ConvertFailed; }
    // Closes a window that has nothing to time before it was ever shown: no question, and the
    // set-up window stays.
    void withdraw();

private:
    void load();
    void askToLeave(bool &cancel);
    void leave();

    // Writes the working times back into the entry left (if any) and shows the current one.
    void showSubtitle();
    // The current entry's times as the table holds them become its working times and fill the
    // boxes; Restore returns to them.
    void loadWorkingTimes();
    void showPreviousSubtitle();
    void showNextSubtitle();
    void jumpToSubtitle();
    // The current index becomes the commit index, `index` the current one, and it is shown.
    void moveTo(int index);

    void recordStartTime();
    void recordEndTime();
    void adjustSegmentStart(double step);
    void adjustSegmentEnd(double step);
    void restoreSubtitle();
    void toggleAutoRepeat();
    void setPlaybackRate(double factor);
    void updateClock();
    void repeatSegment();
    void saveTimedSubtitle();
    // After a failed save: a new target from the dialog, checked as the set-up window checks its
    // target; false on Cancel or a refusal.
    bool chooseAnotherTarget();

    bool autoRepeat() const { return ChkAuto.value() == 1; }
    // The player's position in single precision; never below zero.
    float position();
    void seek(double seconds);
    // The CR LF line breaks of the texts as line-break markers, or back.
    void breaksToMarkers();
    void markersToBreaks();

    // This window's error sink: the current message in a box.
    void ErrHandler();

    Engine engine_{EngineKind::SubtitleTiming};
    std::string videoPath_;
    std::string subtitlePath_;
    int current_ = 1;
    int commit_ = 0;
    float SegmentStart = 0;
    float SegmentEnd = 0;
    float loadedStart_ = 0;
    float loadedEnd_ = 0;
    std::string loadedStartText_;
    std::string loadedEndText_;
    bool saved_ = false;
    bool saveFailed_ = false;
    bool withdrawn_ = false;
};

} // namespace sorvanta
