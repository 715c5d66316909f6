#include "platform/qt/media_player.h"

#include "platform/qt/mpv_library.h"
#include "platform/qt/video_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvanta {

namespace {

// Longest that open waits for the core to load a file.
constexpr int kLoadLimitMs = 5000;
// How far the clock runs on from the core's last reading. Without a sound device the core reads
// out its audio position only as each block of sound is taken, a few times a second; the clock
// moves on between the readings, and stands still only when the core really does.
constexpr double kLeadLimitSeconds = 1.0;
// How often the bar under the video shows the position.
constexpr int kBarIntervalMs = 200;
// The lowest area above the bar that shows a picture: a player sized for its bar alone leaves a
// strip of a few pixels, which shows nothing one could watch.
constexpr int kLowestPicture = 16;

QString clockText(double seconds) {
    const auto s = static_cast<qint64>(std::max(seconds, 0.0));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// How the core plays, set before it starts.
constexpr std::pair<const char *, const char *> kCoreOptions[] = {
    // The desktop's sound server (PipeWire answers as PulseAudio too), else the sound card, else
    // none, so that the clock runs all the same on a machine without sound.
    {"ao", "pulse,alsa"},
    {"audio-fallback-to-null", "yes"},
    {"hr-seek", "yes"},
    // At the end the file stays loaded, so that play starts it over without loading it again.
    {"keep-open", "yes"},
    // Frames are drawn on the window's thread, which must not wait for a frame's time to come.
    {"video-timing-offset", "0"},
    // An exact seek decodes from the key frame before its target: frames on the way are dropped
    // unseen, on as many threads as the processor has, and playback goes on from the first frame
    // at the target instead of waiting for the one after it to be decoded too (which cost a 720p
    // video's jump some 200 ms more, the picture and the clock standing still meanwhile).
    {"hr-seek-framedrop", "yes"},
    {"vd-lavc-threads", "0"},
    {"video-latency-hacks", "yes"},
    // Only the file itself: no playlists it names, no subtitles found beside a video (the user's
    // own subtitles are the ones being timed), no scripts and no network.
    {"access-references", "no"},
    {"sub-auto", "no"},
    {"sid", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"vo", "libmpv"},
};

} // namespace

QtMediaPlayer::QtMediaPlayer(QWidget *parent)
    : QWidget(parent), video_(makeVideoView(this)), bar_(new QWidget(this)),
      playButton_(new QToolButton(bar_)), stopButton_(new QToolButton(bar_)),
      slider_(new QSlider(Qt::Horizontal, bar_)), time_(new QLabel(bar_)),
      barClock_(new QTimer(this)) {
    // The bar keeps the desktop's own colours, so that it reads on the dark pictures of the tool
    // windows behind it.
    bar_->setPalette(QApplication::palette());
    bar_->setAutoFillBackground(true);
    stopButton_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stopButton_->setToolTip(tr("Stop"));
    slider_->setEnabled(false);

    auto *bar = new QHBoxLayout(bar_);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(playButton_);
    bar->addWidget(stopButton_);
    bar->addWidget(slider_, 1);
    bar->addWidget(time_);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(video_->widget(), 1);
    column->addWidget(bar_);

    // The bar acts only while the file plays, so none of these can throw.
    connect(playButton_, &QToolButton::clicked, this, [this] {
        if (playback_.paused)
            play();
        else
            pause();
    });
    connect(stopButton_, &QToolButton::clicked, this, &QtMediaPlayer::stop);
    connect(slider_, &QSlider::sliderMoved, this,
            [this](int ms) { setPosition(static_cast<double>(ms) / 1000.0); });
    // A view that could not draw when the file opened draws its video from when it can.
    video_->drawing = [this] {
        if (!core_)
            return;
        videoAttached_ = true;
        mpv_->set_property_string(core_, "vo", "libmpv");
        const char *reload[] = {"video-reload", nullptr};
        mpv_->command(core_, reload);
    };
    barClock_->setInterval(kBarIntervalMs);
    connect(barClock_, &QTimer::timeout, this, &QtMediaPlayer::showState);
    showState();
}

QtMediaPlayer::~QtMediaPlayer() {
    endCore();
}

QWidget *QtMediaPlayer::videoWidget() const {
    return video_->widget();
}

// The core

void QtMediaPlayer::makeCore() {
    mpv_ = mpvLibrary();
    if (!mpv_)
        return;
    core_ = createCore(*mpv_);
    if (!core_)
        return;
    for (const auto &[name, value] : kCoreOptions)
        mpv_->set_option_string(core_, name, value);
    if (mpv_->initialize(core_) < 0) {
        mpv_->terminate_destroy(core_);
        core_ = nullptr;
        return;
    }
    mpv_->observe_property(core_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_->set_wakeup_callback(core_, &QtMediaPlayer::wakeUp, this);
    videoAttached_ = false;
    videoTrackOn_ = true;
    barClock_->start();
}

void QtMediaPlayer::endCore() {
    if (!core_)
        return;
    barClock_->stop();
    // The renderer goes first, while the core still answers it; no wake-up comes after this.
    video_->detach();
    videoAttached_ = false;
    mpv_->set_wakeup_callback(core_, nullptr, nullptr);
    mpv_->terminate_destroy(core_);
    core_ = nullptr;
    // The core's decoding threads each kept an arena of the allocator; what they freed goes back to
    // the system now, not when some later allocation happens to reuse it.
    malloc_trim(0);
}

void QtMediaPlayer::wakeUp(void *self) {
    auto *player = static_cast<QtMediaPlayer *>(self);
    if (player->wakeUpPending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        player,
        [player] {
            player->wakeUpPending_ = false;
            player->takeEvents();
        },
        Qt::QueuedConnection);
}

void QtMediaPlayer::takeEvents(double waitSeconds) {
    while (core_) {
        const mpv_event *event = mpv_->wait_event(core_, waitSeconds);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        waitSeconds = 0;
        handle(*event);
    }
}

void QtMediaPlayer::handle(const mpv_event &event) {
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        playback_.loaded = true;
        fileHasSound_ = hasTrack("audio");
        chooseVideoTrack();
        if (playback_.held)
            seek(*playback_.held);
        showState();
        break;
    case MPV_EVENT_END_FILE: {
        const auto &end = *static_cast<const mpv_event_end_file *>(event.data);
        if (end.playlist_entry_id != entry_)
            break;
        if (end.reason == MPV_END_FILE_REASON_ERROR)
            fail(mpv_->error_string(end.error));
        // A playlist or another file that only names media: nothing of it is played.
        else if (end.reason == MPV_END_FILE_REASON_REDIRECT)
            fail("not a media file");
        else if (!playback_.loaded)
            fail("cannot play this file");
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        // The core has taken the last seek: a restart from now on is that seek's.
        if (event.reply_userdata == seeks_)
            playback_.seekTaken = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (playback_.loaded)
            playback_.started = true;
        // The seek is done: the clock holds at its target until the core's reading moves on.
        if (playback_.seeking && playback_.seekTaken) {
            playback_.seeking = false;
            playback_.moving = false;
            playback_.lastReading = reading();
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto &property = *static_cast<const mpv_event_property *>(event.data);
        if (property.format == MPV_FORMAT_FLAG && *static_cast<const int *>(property.data) &&
            std::string_view(property.name) == "eof-reached") {
            playback_.ended = true;
            // While open waits, the end means that nothing of the file plays.
            if (!opening_)
                reachedEnd();
        }
        break;
    }
    default:
        break;
    }
}

bool QtMediaPlayer::waitUntilPlayable() {
    // Window events run meanwhile, but not the user's: a click waits until the file is open. The
    // window may close meanwhile, or open another file.
    QPointer<QtMediaPlayer> self(this);
    const unsigned file = opens_;
    QElapsedTimer clock;
    clock.start();
    const auto waitWhile = [&](auto condition, int limitMs) {
        while (condition() && playable() && clock.elapsed() < limitMs) {
            takeEvents(0.01);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!self || opens_ != file)
                return false;
        }
        return true;
    };
    // Until the core has made ready what it plays first.
    if (!waitWhile([&] { return !playback_.started && !playback_.ended; }, kLoadLimitMs))
        return false;
    // A file that is still loading when the wait ends plays once it has loaded, as before.
    if (!playback_.loaded || !playable())
        return true;
    if (!hasTrack("audio") && !hasTrack("video")) {
        fail("neither sound nor picture in this file");
        return true;
    }
    // Then until it plays: its reading moves on, or it ends at once, as a file cut after its header
    // does. Only playing tells the two apart; it is muted meanwhile, for the few milliseconds it
    // takes, as the caller may want silence.
    setCoreFlag("mute", true);
    setCoreFlag("pause", false);
    const double from = reading();
    const bool waited =
        waitWhile([&] { return !playback_.ended && reading() == from; }, kLoadLimitMs);
    if (!self)
        return false;
    if (core_)
        setCoreFlag("mute", false);
    if (!waited)
        return false;
    if (playback_.ended || coreFlag("eof-reached"))
        fail("nothing in this file plays");
    return true;
}

void QtMediaPlayer::setCoreFlag(const char *name, bool value) {
    int flag = value ? 1 : 0;
    mpv_->set_property(core_, name, MPV_FORMAT_FLAG, &flag);
}

bool QtMediaPlayer::coreFlag(const char *name) const {
    int flag = 0;
    return core_ && mpv_->get_property(core_, name, MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

bool QtMediaPlayer::hasTrack(const char *type) const {
    // The track the core plays of that kind; a track it could not decode isn't one.
    const std::string name = std::string("current-tracks/") + type + "/id";
    std::int64_t id = 0;
    return core_ && mpv_->get_property(core_, name.c_str(), MPV_FORMAT_INT64, &id) >= 0;
}

bool QtMediaPlayer::decodesVideo() const {
    return playable() && hasTrack("video");
}

void QtMediaPlayer::fitVideoArea() {
    const int bar = bar_->isVisibleTo(this) ? bar_->sizeHint().height() : 0;
    video_->widget()->setVisible(height() - bar >= kLowestPicture);
    chooseVideoTrack();
}

void QtMediaPlayer::chooseVideoTrack() {
    if (!core_)
        return;
    // Decoding a picture nobody sees would cost every exact seek its time, and the clock would
    // stand still meanwhile; a file without sound is timed by its picture all the same. The area
    // counts as shown once the player shows on its window, whether or not the window shows yet.
    const bool shows = isVisibleTo(window()) && video_->widget()->isVisibleTo(this);
    const bool on = shows || !fileHasSound_;
    if (on == videoTrackOn_)
        return;
    videoTrackOn_ = on;
    mpv_->set_property_string(core_, "vid", on ? "auto" : "no");
}

// The operations

void QtMediaPlayer::open(const std::string &url) {
    url_ = url;
    failure_.clear();
    ++opens_;
    playback_ = Playback{};
    opening_ = true;
    if (!load(url))
        return;
    opening_ = false;
    if (!failure_.empty())
        throw MediaError(failure_);
}

bool QtMediaPlayer::load(const std::string &url) {
    const QFileInfo info(QString::fromStdString(url));
    if (!info.isFile() || !info.isReadable()) {
        fail("cannot open " + url);
        return true;
    }
    if (!core_)
        makeCore();
    if (!mpv_) {
        fail("the library that plays audio and video could not be loaded");
        return true;
    }
    if (!core_) {
        fail("the player could not start");
        return true;
    }
    // The view can draw once it has shown; until then the core plays the file without a picture.
    if (!videoAttached_) {
        videoAttached_ = video_->attach(*mpv_, core_);
        mpv_->set_property_string(core_, "vo", videoAttached_ ? "libmpv" : "null");
    }
    // Until the file has shown that it has sound, its picture counts: a video without sound whose
    // picture is off from the start has nothing to play, and the core ends it at once.
    fileHasSound_ = false;
    chooseVideoTrack();
    // Loaded paused: open plays it, muted, only to see that it plays, and it plays on once open
    // returns.
    setPaused(true);
    // An absolute path, so that no part of a file's name is taken for a protocol or an option.
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    const char *command[] = {"loadfile", path.constData(), "replace", nullptr};
    if (mpv_->command(core_, command) < 0) {
        fail("cannot open " + url);
        return true;
    }
    std::int64_t entry = 0;
    mpv_->get_property(core_, "playlist/0/id", MPV_FORMAT_INT64, &entry);
    entry_ = entry;
    if (!waitUntilPlayable())
        return false;
    if (playable())
        setPaused(false);
    showState();
    return true;
}

bool QtMediaPlayer::playable() const {
    return !url_.empty() && failure_.empty() && core_;
}

bool QtMediaPlayer::ready() const {
    if (!failure_.empty())
        throw MediaError(failure_);
    return playable();
}

void QtMediaPlayer::play() {
    if (!ready())
        return;
    setPaused(false);
    showState();
}

void QtMediaPlayer::pause() {
    if (!ready() || playback_.paused)
        return;
    // Where the clock stands is where playback holds, to the sample, and where it goes on from.
    const double at = position();
    setPaused(true);
    seek(at);
    showState();
}

void QtMediaPlayer::stop() {
    if (!playable())
        return;
    setPaused(true);
    seek(0);
    showState();
}

void QtMediaPlayer::reachedEnd() {
    // The end reads as a stop: the position 0, and play starts over.
    if (playable() && playback_.loaded)
        stop();
}

void QtMediaPlayer::setPaused(bool paused) {
    setCoreFlag("pause", paused);
    if (playback_.paused == paused)
        return;
    if (!paused) {
        // Playing on from where the clock stood, which it holds until the core's reading moves.
        const double core = reading();
        playback_.anchor = playback_.held.value_or(core);
        playback_.anchoredAt = Clock::now();
        playback_.lastReading = core;
        playback_.moving = false;
        playback_.held.reset();
        playback_.jumped = true;
    }
    playback_.paused = paused;
}

void QtMediaPlayer::setPosition(double seconds) {
    if (!ready())
        return;
    seek(seconds);
    showState();
}

void QtMediaPlayer::seek(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    const double length = duration();
    if (length > 0)
        seconds = std::min(seconds, length);
    if (playback_.paused || !playback_.loaded)
        playback_.held = seconds;
    playback_.anchor = seconds;
    playback_.anchoredAt = Clock::now();
    playback_.moving = false;
    playback_.jumped = true;
    // Before the file has loaded the seek waits for it.
    if (!playback_.loaded)
        return;
    // Asked without waiting: the core's answer comes among its events, after every restart of the
    // seeks before this one, so that the restart after it is this seek's.
    playback_.seeking = true;
    playback_.seekTaken = false;
    const QByteArray at = QByteArray::number(seconds, 'f', 6);
    const char *command[] = {"seek", at.constData(), "absolute+exact", nullptr};
    if (mpv_->command_async(core_, ++seeks_, command) < 0)
        playback_.seeking = false;
}

double QtMediaPlayer::reading() const {
    double seconds = 0;
    if (!core_ || mpv_->get_property(core_, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return playback_.anchor;
    return seconds;
}

double QtMediaPlayer::corePosition() const {
    if (!playable() || !playback_.loaded || opening_)
        return -1.0;
    return reading();
}

double QtMediaPlayer::position() const {
    // No position until open has returned: a window's timer that runs while open waits would take
    // a change from -1 to 0 for playback the user started (pinned by SrtMakerOnQt.FromTheEditors-
    // NextToTheSavedFileWithF9AndF10OnAWav, which runs many at a time).
    if (!playable() || !playback_.loaded || opening_)
        return -1.0;
    Playback &p = playback_;
    if (p.paused)
        return p.held ? *p.held : reading();
    const Clock::time_point now = Clock::now();
    // While a seek goes on the clock holds at its target, and after it, or after a pause, until the
    // core plays again: its reading moves.
    if (!p.seeking) {
        const double core = reading();
        if (core != p.lastReading) {
            p.lastReading = core;
            p.anchor = core;
            p.anchoredAt = now;
            p.moving = true;
        }
    }
    if (!p.moving)
        p.anchoredAt = now;
    double at = p.anchor + std::min(secondsBetween(p.anchoredAt, now), kLeadLimitSeconds) * rate_;
    // The core's readings come in steps; playing on, the clock never goes back.
    if (!p.jumped)
        at = std::max(at, p.lastShown);
    const double length = duration();
    if (length > 0)
        at = std::min(at, length);
    p.jumped = false;
    p.lastShown = at;
    return at;
}

double QtMediaPlayer::duration() const {
    double seconds = 0;
    if (!playable() || mpv_->get_property(core_, "duration", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return 0.0;
    return seconds;
}

void QtMediaPlayer::setRate(double rate) {
    if (!(rate > 0))
        return;
    if (playable() && !playback_.paused) {
        playback_.anchor = position();
        playback_.anchoredAt = Clock::now();
    }
    rate_ = rate;
    if (core_)
        mpv_->set_property(core_, "speed", MPV_FORMAT_DOUBLE, &rate);
}

void QtMediaPlayer::fail(const std::string &message) {
    if (!failure_.empty() || url_.empty())
        return;
    failure_ = message.empty() ? std::string("cannot play this file") : message;
    // Nothing of a failed file plays on.
    if (core_) {
        const char *command[] = {"stop", nullptr};
        mpv_->command(core_, command);
    }
    showState();
}

void QtMediaPlayer::setControlsVisible(bool visible) {
    bar_->setVisible(visible);
    fitVideoArea();
    showState();
}

void QtMediaPlayer::release() {
    endCore();
    url_.clear();
    failure_.clear();
    playback_ = Playback{};
    showState();
}

bool QtMediaPlayer::event(QEvent *event) {
    // Shown or hidden on its window, whether or not the window itself shows yet.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        chooseVideoTrack();
    return QWidget::event(event);
}

void QtMediaPlayer::showEvent(QShowEvent *) {
    showState();
}

void QtMediaPlayer::resizeEvent(QResizeEvent *) {
    fitVideoArea();
}

void QtMediaPlayer::changed(Property what) {
    if (onChanged)
        onChanged(what);
}

void QtMediaPlayer::showState() {
    // A bar that doesn't show is brought up to date when it shows.
    if (!bar_->isVisible())
        return;
    const bool open = playable();
    const bool playing = open && !playback_.paused;
    playButton_->setIcon(
        style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playButton_->setToolTip(playing ? tr("Pause") : tr("Play"));
    playButton_->setEnabled(open);
    stopButton_->setEnabled(open);
    const double length = open ? duration() : 0;
    const double at = open ? std::max(position(), 0.0) : 0;
    slider_->setEnabled(open && length > 0);
    slider_->setRange(0, static_cast<int>(length * 1000));
    if (!slider_->isSliderDown())
        slider_->setValue(static_cast<int>(at * 1000));
    time_->setText(clockText(at) + " / " + clockText(length));
}

} // namespace sorvanta
