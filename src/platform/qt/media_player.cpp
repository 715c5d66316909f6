#include "platform/qt/media_player.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <cmath>

namespace sorvanta {

namespace {

QString clockText(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

} // namespace

QtMediaPlayer::QtMediaPlayer(QWidget *parent)
    : QWidget(parent), video_(new QVideoWidget(this)), bar_(new QWidget(this)),
      playButton_(new QToolButton(bar_)), stopButton_(new QToolButton(bar_)),
      slider_(new QSlider(Qt::Horizontal, bar_)), time_(new QLabel(bar_)) {
    stopButton_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stopButton_->setToolTip(tr("Stop"));
    slider_->setEnabled(false);
    time_->setText(clockText(0));

    auto *bar = new QHBoxLayout(bar_);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(playButton_);
    bar->addWidget(stopButton_);
    bar->addWidget(slider_, 1);
    bar->addWidget(time_);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(video_, 1);
    column->addWidget(bar_);

    // The bar acts only while the file plays, so none of these can throw.
    connect(playButton_, &QToolButton::clicked, this, [this] {
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            pause();
        else
            play();
    });
    connect(stopButton_, &QToolButton::clicked, this, &QtMediaPlayer::stop);
    connect(slider_, &QSlider::sliderMoved, this,
            [this](int ms) { setPosition(static_cast<double>(ms) / 1000.0); });
    newPlayer();
}

void QtMediaPlayer::newPlayer() {
    // Going first, the old player takes its pipeline and any error still queued from it along.
    player_.reset();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(&audio_);
    player_->setVideoOutput(video_);
    QMediaPlayer *player = player_.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::mediaStatusChanged);
    connect(player, &QMediaPlayer::seekableChanged, this, &QtMediaPlayer::seekableChanged);
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) { fail(message); });
    connect(player, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayer::showState);
    connect(player, &QMediaPlayer::durationChanged, this, &QtMediaPlayer::showState);
    connect(player, &QMediaPlayer::positionChanged, this, &QtMediaPlayer::showState);
    showState();
}

void QtMediaPlayer::open(const std::string &url) {
    url_ = url;
    failure_.clear();
    pendingSeek_.reset();
    // A fresh player for every file: the same path put again starts over, and an error the
    // pipeline of the file before had still queued can't reach this one.
    newPlayer();
    const QString file = QString::fromStdString(url);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        fail(tr("Cannot open %1").arg(file));
        return;
    }
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    player_->play();
}

bool QtMediaPlayer::playable() const {
    return !url_.empty() && failure_.empty();
}

bool QtMediaPlayer::ready() const {
    if (!failure_.empty())
        throw MediaError(failure_);
    return !url_.empty();
}

void QtMediaPlayer::play() {
    if (!ready())
        return;
    const bool ended = player_->mediaStatus() == QMediaPlayer::EndOfMedia;
    player_->play();
    // Play after the end starts over, which would drop a seek made since.
    if (ended && pendingSeek_) {
        player_->setPosition(*pendingSeek_);
        pendingSeek_.reset();
    }
}

void QtMediaPlayer::pause() {
    if (ready())
        player_->pause();
}

void QtMediaPlayer::stop() {
    if (!playable())
        return;
    pendingSeek_.reset();
    player_->stop();
}

double QtMediaPlayer::position() const {
    if (!playable())
        return -1.0;
    if (pendingSeek_)
        return static_cast<double>(*pendingSeek_) / 1000.0;
    // After the end the position reads 0, as after a stop.
    if (!player_->isSeekable() || player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        return 0.0;
    return static_cast<double>(player_->position()) / 1000.0;
}

void QtMediaPlayer::setPosition(double seconds) {
    if (!ready())
        return;
    const qint64 ms = seconds > 0 ? std::llround(seconds * 1000.0) : 0;
    // A seek is lost until the media can seek, and play after the end starts over.
    if (!player_->isSeekable() || player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        pendingSeek_ = ms;
    else
        player_->setPosition(ms);
}

void QtMediaPlayer::seekableChanged(bool seekable) {
    if (!seekable || !playable())
        return;
    if (player_->playbackRate() != rate_)
        player_->setPlaybackRate(rate_);
    if (pendingSeek_) {
        player_->setPosition(*pendingSeek_);
        pendingSeek_.reset();
    }
}

double QtMediaPlayer::duration() const {
    if (!failure_.empty())
        return 0.0;
    return static_cast<double>(player_->duration()) / 1000.0;
}

void QtMediaPlayer::setRate(double rate) {
    rate_ = rate;
    player_->setPlaybackRate(rate);
}

void QtMediaPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::InvalidMedia)
        fail(player_->errorString());
    showState();
}

void QtMediaPlayer::fail(const QString &message) {
    if (!playable())
        return;
    failure_ = message.isEmpty() ? std::string("Cannot play this file") : message.toStdString();
    pendingSeek_.reset();
    showState();
}

void QtMediaPlayer::setControlsVisible(bool visible) {
    bar_->setVisible(visible);
}

void QtMediaPlayer::release() {
    if (playable())
        player_->stop();
    url_.clear();
    failure_.clear();
    pendingSeek_.reset();
    showState();
}

void QtMediaPlayer::changed(Property what) {
    if (onChanged)
        onChanged(what);
}

void QtMediaPlayer::showState() {
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    const bool open = playable();
    playButton_->setIcon(
        style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playButton_->setToolTip(playing ? tr("Pause") : tr("Play"));
    playButton_->setEnabled(open);
    stopButton_->setEnabled(open);
    const qint64 duration = open ? player_->duration() : 0;
    const qint64 position = open ? player_->position() : 0;
    slider_->setEnabled(open && duration > 0);
    slider_->setRange(0, static_cast<int>(duration));
    if (!slider_->isSliderDown())
        slider_->setValue(static_cast<int>(position));
    time_->setText(clockText(position) + " / " + clockText(duration));
}

} // namespace sorvanta
