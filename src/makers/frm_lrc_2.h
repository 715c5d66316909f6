#pragma once

#include "makers/lrc_timing.h"
#include "platform/form.h"

#include <array>
#include <string>

namespace sorvanta {

// LRC Maker Mode 1, step 2: tap timing. It takes the lines that step 1 handed over in
// makelrc.tmp, plays one audio file, and gives each line the clock's time when "Next Line" is
// clicked as the line begins. Every tap rewrites makelrc2.tmp, which step 3 turns into the LRC
// file. Three labels show the line tapped last, the one before it and the next one.
class FrmLrc_2 : public Form {
public:
    FrmLrc_2();

    Button CmdFont;
    Button CmdLrcAdd;
    Button CmdLrcDel;
    Label Lbl1;
    Label LblNow;
    Label Label1;
    Label Label2;
    Label Label3;
    Button CmdOpenMedia;
    Button CmdAdd;
    Button CmdStart;
    Button CmdPause;
    Button CmdStop;
    Button CmdForward;
    Button CmdBackward;
    Button CmdNext;
    Timer Timer1;
    MediaPlayer MediaPlayer1;
    FileDialog CommonDialog;
    FontDialog CommonDialog2;

    std::string MediaPath;
    // Lines 1 to TotalLines; the slot after the last holds "(End)"; slot 0 is always empty.
    std::array<std::string, MaxTimedLines + 2> LineText;
    int TotalLines = 0;
    // The first TimedCount lines have their time in Tag.
    int TimedCount = 0;
    // The line tapped last: 0 before the first tap, TotalLines + 1 after the finishing tap.
    int CurrentLine = 0;
    std::array<TimeTag, MaxTimedLines + 2> Tag;
    // The clock's fields at its last tick, which a tap takes.
    TimeTag Clock;
    bool StepDone = false;

private:
    void load();
    void loadLines();
    void openAudio();
    void startPlayback();
    void pausePlayback();
    void stopPlayback();
    // A player that failed in Open Audio, Start or Pause: say so and ask for a file again.
    void playerFailed();
    void forward();
    void backward();
    void updateClock();
    void tap();
    void finishTiming();
    void insertLine();
    void deleteNextLine();
    void chooseDisplayFont();
    void goToStep3();
    bool confirmExit();
    // The labels around line k: none before it when k is 0.
    void showAround(int k);
    // Rewrites makelrc2.tmp with the timed lines; false, after saying so, when it failed.
    bool writeTimings();
    // Deletes makelrc.tmp, whose lines the window holds and the timing file keeps from now on.
    void dropHandOverFile();

    // The last write of makelrc2.tmp failed: it lacks the last tap.
    bool timingFileBehind_ = false;
};

} // namespace sorvanta
