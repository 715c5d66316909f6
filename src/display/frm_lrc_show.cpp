/*
 * Shows an LRC file's lines three at a time as playback moves on: the passed line, the current one
 * in bold and the next. Time comes from a media player polled by Timer1 when an audio file is
 * loaded. Otherwise it comes from a free clock kept in ClockStart and ClockElapsed_ and read by
 * Timer2; Timer3 draws the countdown of an optional start delay. CurrentLine_ indexes lyrics_,
 * which is padded with empty lines, and the Start caption and the visibility of the two open
 * buttons double as state that the handlers test.
 */
#include "display/frm_lrc_show.h"

#include "common/display_font.h"
#include "common/layout_scaler.h"
#include "common/main_window.h"
#include "display/display_rules.h"
#include "engine/numbers.h"

#include <cmath>

namespace sorvanta {

namespace {

constexpr Color Black = rgb(0, 0, 0);
constexpr Color Grey = rgb(192, 192, 192);
constexpr Color Red = rgb(255, 0, 0);
constexpr Color White = rgb(255, 255, 255);

constexpr const char *LineFont = "Times New Roman";
const Font ButtonFont{.name = "Times New Roman", .size = 10.5};
const Font ClockFont{.name = "Times New Roman", .size = 12};

constexpr const char *StartCaption = "Start";
constexpr const char *ContinueCaption = "Continue";
constexpr const char *StartPrompt =
    "Please input the delay (0-1000sec), lyrics will start to show after that. (used to refer "
    "lyrics when recording your album)";
constexpr const char *ContinuePrompt =
    "Please input the delay (0-1000sec), lyrics will continue to show after that";
constexpr const char *InvalidAudio = "Invalid audio file!";

// The picture's size at design, which the font sizes follow.
constexpr int ClientWidth = 9600;
// At this height displayFontSizes gives 25 for the lines and 12 for the clock, the sizes set below
// at design.
constexpr int ClientHeight = 5055;

} // namespace

FrmLrcShow::FrmLrcShow() {
    setBorderStyle(BorderStyle::Sizable);
    setStartPosition(StartPosition::CenterOwner);
    setBackColor(White);
    move(0, 0, ClientWidth + 120, ClientHeight + 450);

    Image1.move(0, 0, ClientWidth, ClientHeight);
    Image1.setPicture("show.png");
    Image1.setStretch(true);
    Lbl1.move(300, 180, 1380, 330);
    LblNow.move(1680, 180, 1500, 330);
    for (Label *clock : {&Lbl1, &LblNow}) {
        clock->setFont(ClockFont);
        clock->setTransparent(true);
        clock->setWordWrap(false);
    }
    Label1.move(240, 720, ClientWidth - 480, 660);
    Label2.move(240, 1500, ClientWidth - 480, 780);
    Label3.move(240, 2400, ClientWidth - 480, 660);
    for (Label *line : {&Label1, &Label2, &Label3}) {
        line->setAlignment(Alignment::Center);
        line->setTransparent(true);
        line->setShrinkToFit(true);
        line->setFontSize(25);
    }
    Label1.setForeColor(Grey);
    Label2.setForeColor(Black);
    Label2.setFontBold(true);
    Label3.setForeColor(Grey);

    // Two rows: files and play at the top, seeks and jumps centred below; Pause takes Start's
    // place.
    constexpr int Width = 1440, Height = 480, Gap = 120, Left = 180;
    Button *top[] = {&CmdOpenLrc, &CmdOpenMedia, &CmdFont, &CmdStart, &CmdStop, &CmdExit};
    // Each step is 1560 twips, so the six top buttons start at 180, 1740 and so on up to 7980.
    for (int i = 0; i < 6; ++i)
        top[i]->move(Left + i * (Width + Gap), 3660, Width, Height);
    CmdPause.move(CmdStart.left(), CmdStart.top(), Width, Height);
    Button *bottom[] = {&CmdBackward, &CmdBackward1s, &CmdJump, &CmdForward1s, &CmdForward};
    for (int i = 0; i < 5; ++i)
        bottom[i]->move(Left + (Width + Gap) / 2 + i * (Width + Gap), 4260, Width, Height);
    for (Button *b : {&CmdOpenLrc, &CmdOpenMedia, &CmdFont, &CmdStart, &CmdPause, &CmdStop,
                      &CmdExit, &CmdBackward, &CmdBackward1s, &CmdJump, &CmdForward1s, &CmdForward})
        b->setFont(ButtonFont);
    // Only one of Pause and Start shows at a time, and Stop stays off until lyrics are open.
    CmdPause.setVisible(false);
    CmdStop.setEnabled(false);
    MediaPlayer1.setVisible(false);
    // The two line timers tick twice as often as the countdown timer.
    Timer1.setInterval(50);
    Timer2.setInterval(50);
    Timer3.setInterval(100);

    onLoad = [this] { load(); };
    onResize = [this] { resize(); };
    // Closing this window brings the main window back.
    onUnload = [this] { showMainWindow(app()); };
    CmdOpenLrc.onClick = [this] { chooseLyricsFile(); };
    CmdOpenMedia.onClick = [this] { chooseAudioFile(); };
    CmdStart.onClick = [this] { startOrContinue(); };
    CmdPause.onClick = [this] { pause(); };
    CmdStop.onClick = [this] { stop(); };
    CmdForward.onClick = [this] { seek(5); };
    CmdForward1s.onClick = [this] { seek(1); };
    CmdBackward.onClick = [this] { seek(-5); };
    CmdBackward1s.onClick = [this] { seek(-1); };
    CmdJump.onClick = [this] { jump(); };
    CmdFont.onClick = [this] { chooseDisplayFont(); };
    CmdExit.onClick = [this] { unload(); };
    Timer1.onTimer = [this] { playerTick(); };
    Timer2.onTimer = [this] { freeClockTick(); };
    Timer3.onTimer = [this] { countdownTick(); };
}

void FrmLrcShow::load() {
    setCaption("LRC Show - Sorvanta");
    Label2.setText("Please select an lyrics file");
    Lbl1.setText("Current Pos:");
    LblNow.setText("00:00.00");
    CmdOpenLrc.setText("Open Lyrics");
    CmdOpenMedia.setText("Open Audio");
    CmdFont.setText("Font...");
    CmdStart.setText(StartCaption);
    CmdPause.setText("Pause");
    CmdStop.setText("Stop");
    CmdForward.setText("Forward 5s");
    CmdBackward.setText("Backward 5s");
    CmdForward1s.setText("Forward1s");
    CmdBackward1s.setText("Backward1s");
    CmdJump.setText("Jump to...");
    CmdExit.setText("Exit");
    Label1.setFontName(LineFont);
    // The other lines copy the font name Label1 ends up with, so all three share one font.
    Label2.setFontName(Label1.font().name);
    Label3.setFontName(Label1.font().name);
    CommonDialog1.filter = "LRC Lyrics File (*.lrc)|*.lrc";
    // Each load starts with no audio, so the free clock drives Start until an audio file is
    // chosen.
    AudioLoaded_ = false;
}

void FrmLrcShow::resize() {
    resizeControls(*this);
    // A window too small for a size keeps the one it has.
    const DisplayFontSizes sizes = displayFontSizes(Image1.height());
    const auto set = [](int size, std::initializer_list<Control *> controls) {
        if (size > 0)
            for (Control *c : controls)
                c->setFontSize(size);
    };
    set(sizes.lines, {&Label1, &Label2, &Label3});
    set(sizes.buttons,
        {&CmdJump, &CmdForward1s, &CmdBackward1s, &CmdOpenLrc, &CmdOpenMedia, &CmdFont, &CmdStart,
         &CmdPause, &CmdStop, &CmdForward, &CmdBackward, &CmdExit});
    set(sizes.clock, {&Lbl1, &LblNow});
}

const std::string &FrmLrcShow::lineText(int index) const {
    // A static empty string lets an out-of-range index still return a valid reference; lineTime
    // likewise answers 0.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(lyrics_.size()) ? lyrics_[index].text.str()
                                                                  : none;
}

double FrmLrcShow::lineTime(int index) const {
    return index >= 0 && index < static_cast<int>(lyrics_.size()) ? lyrics_[index].time : 0;
}

// Files

bool FrmLrcShow::openLRC(const std::string &path) {
    // Hidden before reading: the visible Open Lyrics button is what the other handlers take to
    // mean that no lyrics are loaded.
    CmdOpenLrc.setVisible(false);
    std::optional<std::vector<LyricLine>> lines = readLyricsFile(services(), path);
    if (!lines) {
        msgBox("Invalid LRC File or Disk I/O Error!", Icon::Exclamation);
        // A failed read closes the whole window, so a caller gets false and goes no further.
        unload();
        return false;
    }
    lyrics_.assign(1, LyricLine{});
    lyrics_.insert(lyrics_.end(), std::make_move_iterator(lines->begin()),
                   std::make_move_iterator(lines->end()));
    lyrics_.resize(lyrics_.size() + 2);
    showFirstLine();
    CurrentLine_ = 0;
    CmdStart.setEnabled(true);
    CmdStop.setEnabled(true);
    return true;
}

void FrmLrcShow::chooseLyricsFile() {
    const std::string path = openFile(CommonDialog1);
    // An audio partner is offered only after a good read and only while no audio is chosen, trying
    // mp3, wma and wav in that order.
    if (path.empty() || !openLRC(path) || !CmdOpenMedia.visible())
        return;
    const std::optional<std::string> audio = existingPartner(path, {"mp3", "wma", "wav"});
    if (!audio || msgBox("Corresponding audio file found, would you like it played?",
                         Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    useAudio(*audio);
}

void FrmLrcShow::chooseAudioFile() {
    MediaPath_ = openFile(CommonDialog2);
    if (MediaPath_.empty())
        return;
    useAudio(MediaPath_);
    // A partner lyrics file opens without asking, and only while none is loaded.
    if (!CmdOpenLrc.visible())
        return;
    if (const std::optional<std::string> lyrics = existingPartner(MediaPath_, {"lrc"}))
        openLRC(*lyrics);
}

void FrmLrcShow::useAudio(const std::string &path) {
    // The free clock, once started, gives way: the window is Ready again on the player's clock.
    if (freeClockRunning() || CmdStart.text() == ContinueCaption)
        stop();
    MediaPath_ = path;
    // A file that can't be played says so at Start.
    try {
        MediaPlayer1.setURL(MediaPath_);
        MediaPlayer1.controls.stop();
    } catch (const MediaError &) {
    }
    // Hiding Open Audio marks that an audio file is chosen, which stops chooseLyricsFile from
    // offering a partner.
    CmdOpenMedia.setVisible(false);
    AudioLoaded_ = true;
}

// Start, pause, stop

void FrmLrcShow::startOrContinue() {
    if (CmdOpenLrc.visible()) {
        msgBox("Please select a lyrics file first", Icon::Exclamation);
        return;
    }
    const std::string answer =
        inputBox(CmdStart.text() == StartCaption ? StartPrompt : ContinuePrompt);
    StartDelay = numericValue(answer);
    // Below 0 the countdown would never end; beyond any number there is nothing to wait for.
    if (!(StartDelay > 0) || !std::isfinite(StartDelay))
        StartDelay = 0;
    // A delay of 0 starts at once; a window closed during the wait returns without starting.
    if (StartDelay != 0 && !waitStartDelay())
        return;
    // These were disabled by waitStartDelay for the wait.
    for (Button *b : {&CmdStart, &CmdStop, &CmdPause, &CmdForward, &CmdBackward})
        b->setEnabled(true);

    if (AudioLoaded_) {
        // Timer1 stays off while the player changes, so no tick reads a position between the
        // calls.
        Timer1.setEnabled(false);
        try {
            // Only a first Start loads the file again; Continue plays on from where Pause left it.
            if (CmdStart.text() == StartCaption)
                MediaPlayer1.setURL(MediaPath_);
            MediaPlayer1.controls.play();
        } catch (const MediaError &) {
            // Any player failure at Start or Pause ends with a message and the window closed.
            invalidAudio();
            return;
        }
        Timer1.setEnabled(true);
        CmdStart.setVisible(false);
        CmdPause.setVisible(true);
        CmdStop.setEnabled(true);
        // From now on Start means resume, until stop sets the caption back.
        CmdStart.setText(ContinueCaption);
        return;
    }
    if (CmdStart.text() == StartCaption) {
        // A first start counts from now.
        ClockStart = services().monotonicSeconds();
        CmdStart.setText(ContinueCaption);
    } else {
        // Paused at 12.5 s and resumed when the monotonic clock reads 100, ClockStart becomes
        // 87.5, so freeClock reads 12.5 again and the pause does not count.
        ClockStart = services().monotonicSeconds() - ClockElapsed_;
    }
    Timer2.setEnabled(true);
    CmdStart.setVisible(false);
    CmdPause.setVisible(true);
    CmdPause.setEnabled(true);
    CmdStop.setEnabled(true);
}

bool FrmLrcShow::waitStartDelay() {
    for (Button *b : {&CmdStart, &CmdStop, &CmdPause, &CmdForward, &CmdBackward})
        b->setEnabled(false);
    // Nothing makes the window an ordinary one again while it is open.
    setTopmost(true);
    DelayStartTime = services().monotonicSeconds();
    Timer3.setEnabled(true);
    // The wait lasts the delay plus one second, matching the second that countdownSeconds adds so
    // the countdown can reach 0. It ends early if the window is unloaded, and the result tells the
    // caller which happened.
    services().wait(StartDelay + 1, [this] { return !loaded(); });
    return loaded();
}

void FrmLrcShow::countdownTick() {
    Label2.setText(countdownText(countdownLeft()));
    // The last three seconds show in red.
    if (countdownLeft() <= 3)
        Label2.setForeColor(Red);
    // A late tick may find the time already past: the countdown ends all the same.
    if (countdownLeft() <= 0) {
        Timer3.setEnabled(false);
        Label2.setForeColor(Black);
        Label2.setText("");
    }
}

double FrmLrcShow::countdownLeft() {
    // Recomputed from the monotonic clock on each call rather than counted down per tick, so a
    // missed tick costs nothing.
    return countdownSeconds(StartDelay, services().monotonicSeconds() - DelayStartTime);
}

void FrmLrcShow::pause() {
    if (AudioLoaded_) {
        try {
            MediaPlayer1.controls.pause();
        } catch (const MediaError &) {
            invalidAudio();
            return;
        }
        // With audio Timer1 keeps ticking, but the paused player's position no longer moves, so
        // neither do the lines.
        CmdPause.setVisible(false);
        CmdStart.setVisible(true);
        return;
    }
    // The free clock's last tick left its reading in ClockElapsed_, from which Continue resumes.
    Timer2.setEnabled(false);
    CmdPause.setVisible(false);
    CmdStart.setVisible(true);
    CmdStart.setEnabled(true);
}

void FrmLrcShow::stop() {
    // With audio, Timer1 stays on and follows the stopped player.
    if (!AudioLoaded_)
        Timer2.setEnabled(false);
    CmdStop.setEnabled(false);
    CmdPause.setVisible(false);
    CmdStart.setVisible(true);
    // Lines, caption and clock return to their state right after opening the lyrics.
    showFirstLine();
    CmdStart.setText(StartCaption);
    LblNow.setText("00:00.00");
    if (AudioLoaded_) {
        try {
            MediaPlayer1.controls.stop();
        } catch (const MediaError &) {
        }
    } else {
        // Resetting both fields puts the free clock back at 0 for the next Start.
        ClockStart = 0;
        ClockElapsed_ = 0;
    }
    CurrentLine_ = 0;
}

void FrmLrcShow::invalidAudio() {
    msgBox(InvalidAudio, Icon::Exclamation);
    unload();
}

// Clocks

double FrmLrcShow::freeClock() {
    // Running, the clock is the time since ClockStart; otherwise it is the last reading kept in
    // ClockElapsed_.
    return freeClockRunning() ? services().monotonicSeconds() - ClockStart : ClockElapsed_;
}

void FrmLrcShow::playerTick() {
    try {
        // A player error skips this tick, and the next one tries again.
        LblNow.setText(positionClockText(MediaPlayer1.controls.currentPosition()));
        advanceLine(MediaPlayer1.controls.currentPosition());
    } catch (const MediaError &) {
    }
}

void FrmLrcShow::freeClockTick() {
    // Storing the reading lets pause and seek work from the last time shown.
    ClockElapsed_ = freeClock();
    LblNow.setText(positionClockText(ClockElapsed_));
    advanceLine(ClockElapsed_);
}

void FrmLrcShow::advanceLine(double t) {
    // One line per tick: after a long seek forward the lines catch up tick by tick.
    if (CurrentLine_ >= LyricCount() || !(t >= lineTime(CurrentLine_ + 1)))
        return;
    Label1.setText(Label2.text());
    Label2.setText(Label3.text());
    Label3.setText(lineText(CurrentLine_ + 2));
    ++CurrentLine_;
}

void FrmLrcShow::resync(double t) {
    int first = 1;
    while (first <= LyricCount() && !(lineTime(first) >= t))
        ++first;
    CurrentLine_ = first - 1;
    // Before the first line's time the window shows its freshly opened state.
    if (CurrentLine_ == 0) {
        showFirstLine();
        return;
    }
    Label1.setText(lineText(CurrentLine_ - 1));
    Label2.setText(lineText(CurrentLine_));
    Label3.setText(lineText(CurrentLine_ + 1));
}

void FrmLrcShow::showFirstLine() {
    Label1.setText("");
    Label2.setText("");
    Label3.setText(lineText(1));
}

// Seeks and jumps

void FrmLrcShow::seek(double seconds) {
    if (AudioLoaded_) {
        // Timer1 is off during the seek so that no tick advances lines from a half-moved position;
        // resync then redraws all three labels at once.
        Timer1.setEnabled(false);
        // Each step goes on when the one before fails; below 0 is the player's to handle.
        try {
            MediaPlayer1.controls.setCurrentPosition(MediaPlayer1.controls.currentPosition() +
                                                     seconds);
        } catch (const MediaError &) {
        }
        try {
            resync(MediaPlayer1.controls.currentPosition());
        } catch (const MediaError &) {
        }
        Timer1.setEnabled(true);
        return;
    }
    // A forward seek on the free clock only moves the clock; advanceLine catches up one line per
    // tick.
    if (seconds > 0) {
        moveFreeClock(seconds);
        return;
    }
    // A backward step that would reach 0 or below is ignored: at 3.2 s, Backward 5s does nothing.
    if (!(freeClock() + seconds > 0))
        return;
    moveFreeClock(seconds);
    resync(freeClock());
}

void FrmLrcShow::moveFreeClock(double seconds) {
    // Paused or not started, the free clock stands at ClockElapsed: a seek moves that reading,
    // which Continue then resumes from.
    if (freeClockRunning()) {
        // Moving the start back by 5 makes freeClock read 5 more at once.
        ClockStart -= seconds;
        return;
    }
    ClockElapsed_ += seconds;
    LblNow.setText(positionClockText(ClockElapsed_));
}

void FrmLrcShow::jump() {
    const float t =
        single(numericValue(inputBox("Please input the time to jump to in sec", "Jump to ..")));
    // A time of 0 or below, or one that is not finite, leaves the position unchanged.
    if (!(t > 0) || !std::isfinite(t))
        return;
    if (AudioLoaded_) {
        try {
            MediaPlayer1.controls.setCurrentPosition(t);
        } catch (const MediaError &) {
        }
        // Forward then back by a second lands on t and runs seek's resync there, redrawing the
        // three lines; playerTick then updates the clock text.
        seek(1);
        seek(-1);
        playerTick();
        return;
    }
    // Running, the start is backdated by t; otherwise the stored reading itself becomes t.
    if (freeClockRunning())
        ClockStart = services().monotonicSeconds() - t;
    else
        ClockElapsed_ = t;
    // As with audio, the pair ends at t and resyncs; seek(-1) passes its guard, since the clock
    // then reads about t + 1 with t above 0.
    seek(1);
    seek(-1);
    freeClockTick();
}

// Font

void FrmLrcShow::chooseDisplayFont() {
    sorvanta::chooseDisplayFont(*this, CommonDialog3, Label2, {&Label1, &Label2, &Label3});
}

} // namespace sorvanta
