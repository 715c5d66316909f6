#pragma once

#include "makers/srt_marks.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// SRT Maker Mode 1, step 2: marks each line's start (F9) and end (F10) against the playback and
// saves the SRT file. It takes the lines that the line list editor handed over in makesrt.tmp,
// shows the line before, the current line and the next one, and rewrites makesrt2.tmp at every end
// mark.
class FrmSrt_2 : public Form {
public:
    FrmSrt_2();

    // Under every other control.
    Image Image1;
    Button CmdFont;
    Button CmdSrtAdd;
    Button CmdSrtDel;
    Label Lbl1;
    Label LblNow;
    MediaPlayer MediaPlayer1;
    Button CmdOpenMedia;
    Button CmdAdd;
    Button CmdAdd2;
    Button CmdStart;
    Button CmdPause;
    Button CmdStop;
    Button CmdBackward;
    Button CmdForward;
    Button CmdFinish;
    Label Label4;
    Label Label1;
    Label Label2;
    Label Label3;
    Timer Timer1;
    Timer Timer2;
    Timer Timer_Hotkey;
    FileDialog CommonDialog;
    FontDialog CommonDialog3;
    FileDialog dlgCommonDialog2;

    // The window's state, as the user's actions leave it.
    int totalLines() const { return TotalLines; }
    int currentLine() const { return CurrentLine; }
    int timedCount() const { return TimedCount; }
    // Slot 0 is empty; slot totalLines() + 1 holds the end marker.
    const std::string &lineText(int slot) const { return LineText[slot]; }
    const SrtMark &lineStart(int line) const { return Start[line]; }
    const SrtMark &lineEnd(int line) const { return End[line]; }
    bool stepDone() const { return StepDone; }

private:
    void load();
    // False, with the message shown, when the hand-over file can't be read; the file then becomes
    // the editor's resume file.
    bool loadLines();
    void askBeforeClosing(bool &cancel);
    void leave();

    void openMediaFile();
    void startPlayback();
    void pausePlayback();
    // The player refused to play or pause: the message, Start back, and the open dialog again.
    void refuseMedia();
    void stopPlayback();
    void forward();
    void stepBack();
    void followPlayer();
    void updateClock();
    void markLineStart();
    void markLineEnd();
    void finishTiming();
    void insertLineAfter();
    void deleteNextLine();
    void chooseDisplayFont();
    void saveSrtFile();
    // Writes the SRT file; false, with a message, when it can't be written.
    bool writeSrtFile(const std::string &path);

    // The position now, -1 when the player has none or fails to give one.
    double position();
    // Seeks, ignoring a player that can't.
    void seek(double seconds);
    // A stop by the window is no move of the user's: the stopped position is taken as the last one,
    // so that following the player does not start it again.
    void holdStopped();
    void showLines(int current);
    void writeProgressFile();

    std::vector<std::string> LineText;
    int TotalLines = 0;
    int CurrentLine = 1;
    int TimedCount = 0;
    std::vector<SrtMark> Start;
    std::vector<SrtMark> End;
    SrtMark Clock;
    std::string MediaPath;
    double LastPosition = 0;
    bool StepDone = false;
    // Set when the hand-over file can't be read: the window closes without a question and the
    // editor shows again.
    bool backToEditor_ = false;
};

} // namespace sorvanta
