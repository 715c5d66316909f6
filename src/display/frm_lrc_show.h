// The lyrics display: an LRC file three lines at a time (previous, current, next), moved on by the
// playback position of its audio or, without audio, by a free-running clock; a start delay with a
// countdown, pause, stop, seeks, jumps and the display font.
#pragma once

#include "display/lyrics_file.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

class FrmLrcShow : public Form {
public:
    FrmLrcShow();

    Image Image1;
    Label Label1;
    Label Label2;
    Label Label3;
    Label Lbl1;
    Label LblNow;
    Button CmdOpenLrc;
    Button CmdOpenMedia;
    Button CmdFont;
    Button CmdStart;
    Button CmdPause;
    Button CmdStop;
    Button CmdBackward;
    Button CmdBackward1s;
    Button CmdJump;
    Button CmdForward1s;
    Button CmdForward;
    Button CmdExit;
    MediaPlayer MediaPlayer1;
    Timer Timer1;
    Timer Timer2;
    Timer Timer3;
    FileDialog CommonDialog1;
    FileDialog CommonDialog2;
    FontDialog CommonDialog3;

    int LyricCount() const { return static_cast<int>(lyrics_.size()) - 3; }
    int CurrentLine() const { return CurrentLine_; }
    // The line text of an entry; "" for index 0 and the two entries behind the last.
    const std::string &lineText(int index) const;
    double lineTime(int index) const;
    bool AudioLoaded() const { return AudioLoaded_; }
    const std::string &MediaPath() const { return MediaPath_; }
    double ClockElapsed() const { return ClockElapsed_; }

private:
    void load();
    void resize();

    // Reads the lyrics file into the table and shows its first line; on failure says so and closes
    // the window.
    bool openLRC(const std::string &path);
    void chooseLyricsFile();
    void chooseAudioFile();
    // Opens the audio file silently and makes the playback position the clock from now on.
    void useAudio(const std::string &path);

    void startOrContinue();
    // Waits out the start delay with the countdown; false when the window closed meanwhile.
    bool waitStartDelay();
    void pause();
    void stop();
    // Forward for seconds above 0, back below.
    void seek(double seconds);
    void moveFreeClock(double seconds);
    void jump();
    void chooseDisplayFont();

    void playerTick();
    void freeClockTick();
    void countdownTick();
    // Shows the clock text and moves the next line in when its time has come.
    void showClock(double t);
    void advanceLine(double t);
    // Shows the lines around the first one that is not yet due at t.
    void resync(double t);
    void showFirstLine();

    // The free clock's reading: the time since ClockStart while it runs, else where it stood.
    double freeClock();
    bool freeClockRunning() const { return Timer2.enabled(); }
    double countdownLeft();
    void invalidAudio();

    // Entries 1 to LyricCount; entry 0 and the two behind the last are empty.
    std::vector<LyricLine> lyrics_ = std::vector<LyricLine>(3);
    int CurrentLine_ = 0;
    bool AudioLoaded_ = false;
    std::string MediaPath_;
    double StartDelay = 0;
    double DelayStartTime = 0;
    double ClockStart = 0;
    double ClockElapsed_ = 0;
};

} // namespace sorvanta
