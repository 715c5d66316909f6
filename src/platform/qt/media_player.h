#pragma once

#include "platform/media_player.h"
#include "platform/playback_clock.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QSlider;
class QTimer;
class QToolButton;
struct mpv_event;
struct mpv_event_property;
struct mpv_handle;

namespace sorvanta {

struct MpvLibrary;
class VideoView;

// The media player control on libmpv: the video with a bar of the player's own controls under it.
// One mpv core per control, made by the first open and ended by release, so that a window that
// closes gives its memory back. Open returns once the file plays or has failed; a file that can't
// be played makes play, pause and seeks throw MediaError from then on. A player that doesn't show
// plays its file's sound without decoding the picture. The window's thread draws the video, which
// the core may be waiting for, so it never waits for the core: it asks without waiting and takes
// what the core tells among its events.
class QtMediaPlayer : public QWidget, public MediaEngine {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QWidget *parent = nullptr);
    ~QtMediaPlayer() override;

    // Opens the file and plays it; putting the same path again starts over. Throws MediaError when
    // the file can't be played.
    void open(const std::string &url) override;
    const std::string &url() const { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    // -1 while nothing is open, the file loads or has failed; 0 once playback has reached the end.
    // After a seek it holds at the target until the core plays from there, so that it never reads
    // ahead of what is heard and seen.
    double position() const override;
    // Where the core itself says sound and picture are: it moves in steps, a few times a second
    // without a sound device. -1 while nothing is open.
    double corePosition() const;
    // Exact to the sample or frame; below 0 means 0, past the end ends playback.
    void setPosition(double seconds) override;
    // Playback has reached the end and stands stopped at 0; until it plays or seeks again.
    bool playedToEnd() const override;
    double duration() const override;
    // The pitch stays as it is.
    void setRate(double rate) override;

    // The core decodes the file's picture: where the player shows on its window, or where the file
    // has no sound.
    bool decodesVideo() const;
    // Why the open file can't be played; empty while it can.
    const std::string &failure() const { return failure_; }
    // The widget the video is drawn in.
    QWidget *videoWidget() const;
    // The bar of the player's own controls.
    void setControlsVisible(bool visible);
    // Ends playback and the core, and forgets the file.
    void release();
    // Hears the control's property changes.
    std::function<void(Property)> onChanged;
    void changed(Property what) override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Clock = std::chrono::steady_clock;

    // What the core has told of the file's tracks as they changed.
    struct Told {
        bool sound = false;
        bool picture = false;
    };

    // False when the player went, or another file took this one's place, while it loaded.
    bool load(const std::string &url);
    // Makes the core; the reason where it can't be made.
    std::string makeCore();
    void endCore();
    static void wakeUp(void *self);
    // Handles the core's events; waits up to the given seconds for the first one.
    void takeEvents(double waitSeconds = 0);
    void handle(const mpv_event &event);
    void takeLoaded(const mpv_event &event);
    void takeChange(std::uint64_t what, const mpv_event_property &property);
    // Asks where the core stands now, the reading that the clock holds at until the core moves on,
    // where the clock wants it.
    void askBaseline();
    // Asks where the core is now, unless a question is on its way.
    void askReading() const;
    void takeAnswer(const mpv_event &event);
    void holdUntilCoreMoves();
    bool coreMovedOn() const;
    // Waits until the file plays, or fails it where it can't: where it holds nothing that plays.
    // False when the player went, or another file took this one's place, as it let events run.
    bool waitUntilPlayable(const std::function<bool()> &letEventsRun);
    // Asked without waiting for the core.
    void setCoreFlag(const char *name, bool value);
    void setCoreText(const char *name, const char *value);
    // Only while the core waits for this control, as in its hook.
    bool coreFlag(const std::string &name) const;
    std::string coreText(const std::string &name) const;
    // Once the file's tracks are known and before they are decoded: whether its picture is
    // decoded, and how.
    void prepareTracks();
    // The video area shows where the player leaves room for a picture above its bar.
    void fitVideoArea();
    // The picture is decoded where it shows, and where the file has no sound to time by.
    void chooseVideoTrack();
    // False while nothing is open; throws when the open file failed.
    bool ready() const;
    bool playable() const;
    void fail(const std::string &message);
    void reachedEnd();
    void seek(double seconds);
    // Sends the core to the target of a seek.
    void sendSeek(double target);
    void setPaused(bool paused);
    void showState();

    std::unique_ptr<VideoView> video_;
    QWidget *bar_;
    QToolButton *playButton_;
    QToolButton *stopButton_;
    QSlider *slider_;
    QLabel *time_;
    QTimer *barClock_;
    const MpvLibrary *mpv_ = nullptr;
    mpv_handle *core_ = nullptr;
    bool videoAttached_ = false;
    bool videoTrackOn_ = true;
    bool fileHasSound_ = false;
    // Numbers the requests to the core, whose answers carry them.
    mutable std::uint64_t requests_ = 0;
    // The loading of the file, until the core has answered it.
    std::uint64_t loading_ = 0;
    // The last seek sent to the core, whose answer tells whether the core took it.
    std::uint64_t seekRequest_ = 0;
    // The question of where the core stands that the clock holds at, on its way; 0 for none.
    std::uint64_t baselineRequest_ = 0;
    // The question of where the core is that is on its way; 0 for none.
    mutable std::uint64_t asked_ = 0;
    // The questions whether a sound and a picture track play, while open waits for their answers;
    // 0 for none.
    std::uint64_t soundAsked_ = 0;
    std::uint64_t pictureAsked_ = 0;
    Told told_;
    std::atomic<bool> wakeUpPending_{false};
    std::string url_;
    std::string failure_;
    // Which of the core's playlist entries is this control's file; 0 until the core has taken the
    // loading.
    long long entry_ = 0;
    // Counts the files opened, so that a wait for one file ends when another takes its place.
    unsigned opens_ = 0;
    // Open is waiting for the file to load.
    bool opening_ = false;
    // While open waits: the core has made ready what it plays first (its first restart), or has
    // reached the end, which then means that nothing of the file plays.
    bool started_ = false;
    bool coreEnded_ = false;
    // Reading it moves the clock on.
    mutable PlaybackClock clock_;
};

} // namespace sorvanta
