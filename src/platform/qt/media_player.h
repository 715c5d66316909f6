#pragma once

#include "platform/media_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QSlider;
class QToolButton;
class QVideoWidget;

namespace sorvanta {

// The media player control on Qt Multimedia: the video with a bar of the player's own controls
// under it. A file that can't be played fails as soon as the player finds out, which may be after
// open() has returned; from then on play, pause and seeks throw MediaError.
class QtMediaPlayer : public QWidget, public MediaEngine {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QWidget *parent = nullptr);

    // Opens the file and plays it; putting the same path again starts over.
    void open(const std::string &url) override;
    const std::string &url() const { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    // -1 while nothing is open or the file failed, 0 once playback has reached the end.
    double position() const override;
    // A seek made before the media has loaded is applied once it has; below 0 means 0.
    void setPosition(double seconds) override;
    double duration() const override;
    void setRate(double rate) override;

    // Why the open file can't be played; empty while it can.
    const std::string &failure() const { return failure_; }
    // The bar of the player's own controls.
    void setControlsVisible(bool visible);
    // Ends playback and forgets the file: the control is gone.
    void release();
    // Hears the control's property changes.
    std::function<void(Property)> onChanged;
    void changed(Property what) override;

private:
    // False while nothing is open; throws when the open file failed.
    bool ready() const;
    void newPlayer();
    void fail(const QString &message);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void seekableChanged(bool seekable);
    void showState();
    bool playable() const;

    // Before the player, which uses it until it goes.
    QAudioOutput audio_;
    QVideoWidget *video_;
    std::unique_ptr<QMediaPlayer> player_;
    QWidget *bar_;
    QToolButton *playButton_;
    QToolButton *stopButton_;
    QSlider *slider_;
    QLabel *time_;
    std::string url_;
    std::string failure_;
    std::optional<qint64> pendingSeek_;
    double rate_ = 1.0;
};

} // namespace sorvanta
