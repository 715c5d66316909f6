#pragma once

#include "makers/dictation_work_file.h"
#include "platform/form.h"

namespace sorvanta {

// SRT Maker Mode 2, step 2: F9 marks where a subtitle starts and F10 where it ends; the segment
// repeats while the user types what is said, and Line Finish appends the block to srt.tmp. A
// checkpoint keeps the blocks made so far.
class FrmSrtMake_2 : public Form {
public:
    FrmSrtMake_2();

    Image Image1;
    Button CmdSave;
    TextBox TxtLrclineIn;
    TextBox TxtLoadFinish;
    Label LblTimeTip;
    Label LblTime;
    Button CmdBack1;
    Button CmdBack2;
    Button CmdForward1;
    Button CmdForward2;
    TextBox TxtStart;
    Label LblStartTip;
    Button CmdBack3;
    Button CmdBack4;
    Button CmdForward3;
    Button CmdForward4;
    TextBox TxtEnd;
    Label LblEndTip;
    Button CmdStart;
    Button CmdEnd;
    TextBox TxtLyric;
    Label LblBrTip;
    Label LblTip1;
    Button CmdCancel;
    Button CmdLyricOK;
    Label LblTip2;
    Button CmdNext;
    Label LblSpeedTip;
    Button CmdSpeed05;
    Button CmdSpeed06;
    Button CmdSpeed08;
    Button CmdSpeed1;
    Button CmdSpeed2;
    Button CmdSpeed4;
    MediaPlayer MediaPlayer1;
    Timer Timer1;
    Timer Timer2;
    Timer Timer_Hotkey;
    FileDialog dlgCommonDialog1;

    // Blocks appended to srt.tmp in this run, a restored checkpoint's included.
    int lineCounter() const { return lineCounter_; }
    DictationWorkFile &workFile() { return workFile_; }
    // Whether this run has created srt.tmp, trying once more when it could not yet; says so when
    // it still cannot, so that nothing saves an older run's blocks as this run's.
    bool workFileCreated();
    // Closes the window without its question and without showing the main window: a restore that
    // failed leaves nothing behind.
    void discard();

private:
    template <class Window>
    friend void resumeMarkingAt(Window &window, float at, const std::string &zeroClock);

    void load();
    void reportUncreatedWorkFile();
    void queryUnload(bool &cancel);
    void leave();
    // Failures reach the user by a message; true when the block went in.
    bool appendBlock(const std::string &block);

    void updateClock();
    void startLine();
    void endLine();
    void repeatSegment();
    void finishLine();
    void cancelLine();
    void adjustSegmentStart(float step);
    void adjustSegmentEnd(float step);
    void setPlaybackRate(double rate);
    void allDone();
    void lyricKeyPress(int &key);
    void lineCounterHandedOver();
    void loadFinished();

    // The player's position in seconds; never below zero.
    double position();
    void seek(double seconds);

    float SegmentStart = 0;
    float SegmentEnd = 0;
    int lineCounter_ = 0;
    bool StepDone = false;
    DictationWorkFile workFile_;
};

} // namespace sorvanta
