#include "platform/qt/media_player.h"

#include "platform/qt/held_input.h"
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
#include <cstdio>
#include <utility>

namespace sorvanta {

namespace {

// Longest that open waits for the core to load a file.
constexpr int kLoadLimitMs = 5000;
// How often the bar under the video shows the position.
constexpr int kBarIntervalMs = 200;
// A video whose pictures come fewer than this many times a second (slides, or a song under a few
// pictures) has each picture repeated at a film's rate, kFillSparsePictures. Left as they are, the
// core would start playback only once the second picture is due and land every seek on the first
// picture after its target, seconds late, and its reading would move only when a picture shows.
constexpr double kSparseFrameRate = 5.0;
constexpr const char *kFillSparsePictures = "fps=25";
// The lowest area above the bar that shows a picture: a player sized for its bar alone leaves a
// strip of a few pixels, which shows nothing one could watch.
constexpr int kLowestPicture = 16;

QString clockText(double seconds) {
    const auto s = static_cast<qint64>(std::max(seconds, 0.0));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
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

// What the core tells of its own accord, by the number its change events carry.
enum Observed : std::uint64_t { kTimePos = 1, kDuration, kEndReached, kSoundTrack, kPictureTrack };
struct Observation {
    Observed what;
    const char *name;
    mpv_format format;
};
constexpr Observation kObserved[] = {
    {kTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {kDuration, "duration", MPV_FORMAT_DOUBLE},
    {kEndReached, "eof-reached", MPV_FORMAT_FLAG},
    // The tracks it plays: one it could not decode isn't one.
    {kSoundTrack, "current-tracks/audio/id", MPV_FORMAT_INT64},
    {kPictureTrack, "current-tracks/video/id", MPV_FORMAT_INT64},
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
        if (clock_.paused())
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
        setCoreText("vo", "libmpv");
        const char *reload[] = {"video-reload", nullptr};
        mpv_->command_async(core_, ++requests_, reload);
    };
    barClock_->setInterval(kBarIntervalMs);
    connect(barClock_, &QTimer::timeout, this, &QtMediaPlayer::showState);
    showState();
    // A window that plays media has opened: its first file comes soon.
    loadMpvLibraryAhead();
}

QtMediaPlayer::~QtMediaPlayer() {
    endCore();
}

QWidget *QtMediaPlayer::videoWidget() const {
    return video_->widget();
}

// The core

std::string QtMediaPlayer::makeCore() {
    mpv_ = mpvLibrary();
    if (!mpv_)
        return "the library that plays audio and video could not be loaded";
    std::string why;
    core_ = createCore(*mpv_, why);
    if (!core_) {
        // Said once on the terminal too: the windows show their own message for a file that
        // doesn't play.
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr, "Sorvanta: audio and video can't play: %s\n", why.c_str());
        return why;
    }
    for (const auto &[name, value] : kCoreOptions)
        mpv_->set_option_string(core_, name, value);
    if (mpv_->initialize(core_) < 0) {
        mpv_->terminate_destroy(core_);
        core_ = nullptr;
        return "the player could not start";
    }
    for (const auto &[what, name, format] : kObserved)
        mpv_->observe_property(core_, what, name, format);
    // Each file stops once its tracks are known, before their decoders start.
    mpv_->hook_add(core_, 0, "on_preloaded", 0);
    mpv_->set_wakeup_callback(core_, &QtMediaPlayer::wakeUp, this);
    videoAttached_ = false;
    videoTrackOn_ = true;
    told_ = Told{};
    barClock_->start();
    return {};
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
            break;
        waitSeconds = 0;
        handle(*event);
    }
    // Asked once every reading the core took before is in: those come last among its events.
    askBaseline();
}

void QtMediaPlayer::handle(const mpv_event &event) {
    switch (event.event_id) {
    case MPV_EVENT_HOOK:
        prepareTracks();
        mpv_->hook_continue(core_, static_cast<const mpv_event_hook *>(event.data)->id);
        break;
    case MPV_EVENT_FILE_LOADED:
        if (const std::optional<double> target = clock_.fileLoaded(Clock::now()))
            sendSeek(*target);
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
        else if (!clock_.loaded())
            fail("cannot play this file");
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        // The core has taken the last seek, so that a restart from now on is that seek's; or it
        // refused it, and plays on where it was.
        if (seekRequest_ != 0 && event.reply_userdata == seekRequest_) {
            seekRequest_ = 0;
            if (event.error < 0)
                clock_.seekRefused(Clock::now());
            else
                clock_.seekTaken();
        } else if (event.reply_userdata == loading_) {
            takeLoaded(event);
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (clock_.loaded())
            started_ = true;
        clock_.restarted();
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        takeAnswer(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        takeChange(event.reply_userdata, *static_cast<const mpv_event_property *>(event.data));
        break;
    default:
        break;
    }
}

void QtMediaPlayer::takeLoaded(const mpv_event &event) {
    loading_ = 0;
    if (event.error < 0) {
        fail("cannot open " + url_);
        return;
    }
    // The entry of the core's playlist that is this control's file.
    const mpv_node &result = static_cast<const mpv_event_command *>(event.data)->result;
    if (result.format != MPV_FORMAT_NODE_MAP)
        return;
    const mpv_node_list &fields = *result.u.list;
    for (int i = 0; i < fields.num; ++i)
        if (std::string_view(fields.keys[i]) == "playlist_entry_id" &&
            fields.values[i].format == MPV_FORMAT_INT64)
            entry_ = fields.values[i].u.int64;
}

void QtMediaPlayer::takeChange(std::uint64_t what, const mpv_event_property &property) {
    const bool known = property.format != MPV_FORMAT_NONE;
    switch (what) {
    case kTimePos:
        clock_.takeReading(known ? std::optional(*static_cast<const double *>(property.data))
                                 : std::nullopt,
                           Clock::now());
        break;
    case kDuration:
        clock_.setDuration(known ? *static_cast<const double *>(property.data) : 0.0);
        break;
    case kEndReached:
        if (known && *static_cast<const int *>(property.data)) {
            coreEnded_ = true;
            // While open waits, the end means that nothing of the file plays.
            if (!opening_)
                reachedEnd();
        }
        break;
    case kSoundTrack:
        told_.sound = known;
        // A sound track the core could not decode isn't one: the picture is all there is to
        // time by.
        if (clock_.loaded() && fileHasSound_ && !known) {
            fileHasSound_ = false;
            chooseVideoTrack();
        }
        break;
    case kPictureTrack:
        told_.picture = known;
        break;
    default:
        break;
    }
}

void QtMediaPlayer::askBaseline() {
    if (!core_ || !clock_.baselineDue())
        return;
    // A question asked before has its answer from before the core stood still.
    asked_ = 0;
    baselineRequest_ = ++requests_;
    clock_.baselineAsked();
    mpv_->get_property_async(core_, baselineRequest_, "time-pos", MPV_FORMAT_DOUBLE);
}

void QtMediaPlayer::askReading() const {
    if (asked_ || !core_)
        return;
    asked_ = ++requests_;
    mpv_->get_property_async(core_, asked_, "time-pos", MPV_FORMAT_DOUBLE);
}

void QtMediaPlayer::takeAnswer(const mpv_event &event) {
    const auto &property = *static_cast<const mpv_event_property *>(event.data);
    // A track of that kind plays where the core answers with its number.
    const bool plays = event.error >= 0 && property.format == MPV_FORMAT_INT64;
    if (event.reply_userdata == soundAsked_) {
        soundAsked_ = 0;
        told_.sound = plays;
        return;
    }
    if (event.reply_userdata == pictureAsked_) {
        pictureAsked_ = 0;
        told_.picture = plays;
        return;
    }
    const bool baseline = baselineRequest_ != 0 && event.reply_userdata == baselineRequest_;
    if (!baseline && event.reply_userdata != asked_)
        return;
    asked_ = 0;
    const std::optional<double> seconds =
        event.error >= 0 && property.format == MPV_FORMAT_DOUBLE
            ? std::optional(*static_cast<const double *>(property.data))
            : std::nullopt;
    if (baseline) {
        baselineRequest_ = 0;
        clock_.takeBaseline(seconds, Clock::now());
    } else if (seconds) {
        clock_.takeReading(seconds, Clock::now());
    }
}

void QtMediaPlayer::holdUntilCoreMoves() {
    clock_.holdUntilCoreMoves();
    askBaseline();
}

bool QtMediaPlayer::coreMovedOn() const {
    const bool moved = clock_.coreMovedOn();
    if (clock_.wantsReading())
        askReading();
    return moved;
}

bool QtMediaPlayer::waitUntilPlayable(const std::function<bool()> &letEventsRun) {
    QElapsedTimer clock;
    clock.start();
    const auto waitWhile = [&](auto condition, int limitMs) {
        while (condition() && playable() && clock.elapsed() < limitMs) {
            takeEvents(0.01);
            if (!letEventsRun())
                return false;
        }
        return true;
    };
    // Until the core has made ready what it plays first.
    if (!waitWhile([&] { return !started_ && !coreEnded_; }, kLoadLimitMs))
        return false;
    // A file that is still loading when the wait ends plays once it has loaded, as before.
    if (!clock_.loaded() || !playable())
        return true;
    // Then until it has said which tracks it plays: it tells that of its own accord too, but maybe
    // only later.
    soundAsked_ = ++requests_;
    mpv_->get_property_async(core_, soundAsked_, "current-tracks/audio/id", MPV_FORMAT_INT64);
    pictureAsked_ = ++requests_;
    mpv_->get_property_async(core_, pictureAsked_, "current-tracks/video/id", MPV_FORMAT_INT64);
    if (!waitWhile([&] { return soundAsked_ || pictureAsked_; }, kLoadLimitMs))
        return false;
    if (!playable())
        return true;
    if (!told_.sound && !told_.picture) {
        fail("neither sound nor picture in this file");
        return true;
    }
    // Then until it plays: its reading moves on, or it ends at once, as a file cut after its header
    // does. Only playing tells the two apart; it is muted meanwhile, for the few milliseconds it
    // takes, as the caller may want silence.
    setCoreFlag("mute", true);
    setCoreFlag("pause", false);
    holdUntilCoreMoves();
    const bool waited = waitWhile([&] { return !coreEnded_ && !coreMovedOn(); }, kLoadLimitMs);
    if (core_ && waited)
        setCoreFlag("mute", false);
    if (!waited)
        return false;
    if (coreEnded_)
        fail("nothing in this file plays");
    return true;
}

void QtMediaPlayer::setCoreFlag(const char *name, bool value) {
    int flag = value ? 1 : 0;
    mpv_->set_property_async(core_, ++requests_, name, MPV_FORMAT_FLAG, &flag);
}

void QtMediaPlayer::setCoreText(const char *name, const char *value) {
    mpv_->set_property_async(core_, ++requests_, name, MPV_FORMAT_STRING, &value);
}

bool QtMediaPlayer::coreFlag(const std::string &name) const {
    int flag = 0;
    return mpv_->get_property(core_, name.c_str(), MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

std::string QtMediaPlayer::coreText(const std::string &name) const {
    char *text = nullptr;
    if (mpv_->get_property(core_, name.c_str(), MPV_FORMAT_STRING, &text) < 0 || !text)
        return {};
    std::string copy(text);
    mpv_->free(text);
    return copy;
}

void QtMediaPlayer::prepareTracks() {
    // The core waits for this, so it answers at once. A picture that doesn't show is never decoded
    // where the file has sound, not even while the file loads: starting a 720p video's decoder and
    // output took an open up to half a second.
    std::int64_t count = 0;
    mpv_->get_property(core_, "track-list/count", MPV_FORMAT_INT64, &count);
    bool sound = false;
    double frameRate = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string track = "track-list/" + std::to_string(i) + "/";
        const std::string type = coreText(track + "type");
        sound = sound || type == "audio";
        // The picture of a song's cover is shown once, not played.
        if (type == "video" && frameRate == 0 && !coreFlag(track + "albumart"))
            mpv_->get_property(core_, (track + "demux-fps").c_str(), MPV_FORMAT_DOUBLE, &frameRate);
    }
    fileHasSound_ = sound;
    chooseVideoTrack();
    const bool sparse = frameRate > 0 && frameRate < kSparseFrameRate;
    setCoreText("vf", sparse ? kFillSparsePictures : "");
}

bool QtMediaPlayer::decodesVideo() const {
    return playable() && told_.picture;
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
    setCoreText("vid", on ? "auto" : "no");
}

// The operations

void QtMediaPlayer::open(const std::string &url) {
    url_ = url;
    failure_.clear();
    ++opens_;
    // What the core read of the file before is no reading of this one.
    clock_.startFile();
    started_ = false;
    coreEnded_ = false;
    seekRequest_ = 0;
    baselineRequest_ = 0;
    asked_ = 0;
    soundAsked_ = 0;
    pictureAsked_ = 0;
    entry_ = 0;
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
    // Window events run while the file loads, so that the windows stay drawn and the core's events
    // come in; the user's input is held for the widgets it was meant for until the handler that
    // opened the file has returned. The window may close meanwhile, or open another file.
    const HeldInput held;
    QPointer<QtMediaPlayer> self(this);
    const unsigned file = opens_;
    const auto letEventsRun = [&] {
        QCoreApplication::processEvents();
        return self && opens_ == file;
    };
    if (!core_) {
        // The library may still be loading beside the window, as it began to when the window
        // opened.
        while (!mpvLibraryLoaded(std::chrono::milliseconds(10)))
            if (!letEventsRun())
                return false;
        const std::string why = makeCore();
        if (!core_) {
            fail(why);
            return true;
        }
    }
    // The view can draw once it has shown; until then the core plays the file without a picture.
    if (!videoAttached_) {
        videoAttached_ = video_->attach(*mpv_, core_);
        setCoreText("vo", videoAttached_ ? "libmpv" : "null");
    }
    // Loaded paused: open plays it, muted, only to see that it plays, and it plays on once open
    // returns.
    setPaused(true);
    // An absolute path, so that no part of a file's name is taken for a protocol or an option.
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    const char *command[] = {"loadfile", path.constData(), "replace", nullptr};
    loading_ = ++requests_;
    if (mpv_->command_async(core_, loading_, command) < 0) {
        fail("cannot open " + url);
        return true;
    }
    if (!waitUntilPlayable(letEventsRun))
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
    if (!ready() || clock_.paused())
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
    if (!playable() || !clock_.loaded())
        return;
    stop();
    clock_.endReached();
}

bool QtMediaPlayer::playedToEnd() const {
    return playable() && clock_.playedToEnd();
}

void QtMediaPlayer::setPaused(bool paused) {
    setCoreFlag("pause", paused);
    clock_.setPaused(paused, Clock::now());
    // Playing on, the clock holds until the core's reading moves: asked at once.
    askBaseline();
}

void QtMediaPlayer::setPosition(double seconds) {
    if (!ready())
        return;
    seek(seconds);
    showState();
}

void QtMediaPlayer::seek(double seconds) {
    if (const std::optional<double> target = clock_.seek(seconds, Clock::now()))
        sendSeek(*target);
}

void QtMediaPlayer::sendSeek(double target) {
    // Asked without waiting: the core's answer comes among its events, after every restart of the
    // seeks before this one, so that the restart after it is this seek's.
    seekRequest_ = ++requests_;
    const QByteArray at = QByteArray::number(target, 'f', 6);
    const char *command[] = {"seek", at.constData(), "absolute+exact", nullptr};
    if (mpv_->command_async(core_, seekRequest_, command) < 0) {
        seekRequest_ = 0;
        clock_.seekRefused(Clock::now());
    }
}

double QtMediaPlayer::corePosition() const {
    if (!playable() || !clock_.loaded() || opening_)
        return -1.0;
    return clock_.reading();
}

double QtMediaPlayer::position() const {
    // No position until open has returned: a window's timer that runs while open waits would take
    // a change from -1 to 0 for playback the user started (pinned by SrtMakerOnQt.FromTheEditors-
    // NextToTheSavedFileWithF9AndF10OnAWav, which runs many at a time).
    if (!playable() || !clock_.loaded() || opening_)
        return -1.0;
    const double at = clock_.position(Clock::now());
    if (clock_.wantsReading())
        askReading();
    return at;
}

double QtMediaPlayer::duration() const {
    return playable() ? clock_.duration() : 0.0;
}

void QtMediaPlayer::setRate(double rate) {
    if (!(rate > 0))
        return;
    clock_.setRate(rate, Clock::now());
    if (core_)
        mpv_->set_property_async(core_, ++requests_, "speed", MPV_FORMAT_DOUBLE, &rate);
}

void QtMediaPlayer::fail(const std::string &message) {
    if (!failure_.empty() || url_.empty())
        return;
    failure_ = message.empty() ? std::string("cannot play this file") : message;
    // Nothing of a failed file plays on.
    if (core_) {
        const char *command[] = {"stop", nullptr};
        mpv_->command_async(core_, ++requests_, command);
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
    clock_.startFile();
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
    const bool playing = open && !clock_.paused();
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
