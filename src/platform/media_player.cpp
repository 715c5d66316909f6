/*
 * Forwards the MediaPlayer control's operations to its engine, through the Controls, Settings and
 * CurrentMedia helpers, which reach it via a reference to the player. Without an engine, the URL
 * and rate are only stored, the position reads -1 and the duration reads 0.
 */
#include "platform/media_player.h"

namespace sorvanta {

void MediaPlayer::setURL(std::string url) {
    // The URL is stored before the engine opens it, so URL() still holds it when open throws
    // MediaError.
    url_ = std::move(url);
    if (engine_)
        engine_->open(url_);
}

void MediaPlayer::setShowControls(bool show) {
    showControls_ = show;
    notify(Property::Style);
}

void MediaPlayer::setEngine(MediaEngine *engine) {
    engine_ = engine;
    setView(engine);
}

void MediaPlayer::Controls::play() {
    if (player_.engine_)
        player_.engine_->play();
}

void MediaPlayer::Controls::pause() {
    if (player_.engine_)
        player_.engine_->pause();
}

void MediaPlayer::Controls::stop() {
    if (player_.engine_)
        player_.engine_->stop();
}

double MediaPlayer::Controls::currentPosition() const {
    return player_.engine_ ? player_.engine_->position() : -1;
}

void MediaPlayer::Controls::setCurrentPosition(double seconds) {
    if (player_.engine_)
        player_.engine_->setPosition(seconds);
}

void MediaPlayer::Settings::setRate(double rate) {
    // The rate is kept on the player even without an engine, so a backend can hand it to an engine
    // it creates later.
    player_.rate_ = rate;
    if (player_.engine_)
        player_.engine_->setRate(rate);
}

double MediaPlayer::CurrentMedia::duration() const {
    return player_.engine_ ? player_.engine_->duration() : 0;
}

} // namespace sorvanta
