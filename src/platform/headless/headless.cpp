/*
 * Implements Services for running a program with no real windows: dialogs are answered from a
 * queue of Expectations set up beforehand, time is a virtual millisecond clock that only advance
 * and wait move, and media players are simulated by FakeMedia. take matches each shown dialog
 * against the front of the queue and records every mismatch through fail, and verify reports
 * expectations never met. createView builds a View per loaded form, which gives each Timer a
 * TimerView on the host's timer list and each MediaPlayer a FakeMedia in the host's player map.
 * runNext then fires timers and scheduled actions in due order.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace sorvanta {

namespace {

std::string quoted(const std::string &s) {
    return "\"" + s + "\"";
}

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string describe(const ShownDialog &d) {
    // Used in every failure message; a Message with text Done and title Files reads: message box
    // "Done" titled "Files".
    std::string s = toString(d.kind) + " " + quoted(d.text);
    if (!d.title.empty())
        s += " titled " + quoted(d.title);
    return s;
}

// What a dialog nobody expected answers: the way out that changes least.
Answer cautiousAnswer(Buttons buttons) {
    // Every set with a Cancel button, such as OK-Cancel, Yes-No-Cancel and Retry-Cancel, falls to
    // the default case.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Cancel;
    }
}

// The name overloads turn each checked field into text for take's mismatch messages; a string is
// shown as it is.
std::string name(const std::string &s) {
    return s;
}

std::string name(const Font &font) {
    std::ostringstream out;
    out << font.name << " " << font.size << (font.bold ? " bold" : "")
        << (font.italic ? " italic" : "") << (font.underline ? " underline" : "")
        << (font.strikethrough ? " strikethrough" : "");
    return out.str();
}

std::string name(Icon icon) {
    constexpr const char *names[] = {"none", "critical", "question", "exclamation", "information"};
    return names[static_cast<int>(icon)];
}

std::string name(Buttons buttons) {
    constexpr const char *names[] = {
        "OK", "OK, Cancel", "Abort, Retry, Ignore", "Yes, No, Cancel", "Yes, No", "Retry, Cancel"};
    return names[static_cast<int>(buttons)];
}

} // namespace

std::string toString(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message:
        return "message box";
    case DialogKind::Input:
        return "input box";
    case DialogKind::Open:
        return "open dialog";
    case DialogKind::OpenMultiple:
        return "open dialog (several files)";
    case DialogKind::Save:
        return "save dialog";
    case DialogKind::Font:
        return "font dialog";
    case DialogKind::Color:
        return "colour dialog";
    case DialogKind::Folder:
        return "folder browser";
    case DialogKind::Modal:
        return "modal window";
    }
    return "dialog";
}

// Expectation

Expectation &Expectation::title(std::string title) {
    title_ = std::move(title);
    return *this;
}

Expectation &Expectation::buttons(Buttons buttons) {
    buttons_ = buttons;
    return *this;
}

Expectation &Expectation::filter(std::string filter) {
    filter_ = std::move(filter);
    return *this;
}

Expectation &Expectation::defaultText(std::string text) {
    defaultText_ = std::move(text);
    return *this;
}

Expectation &Expectation::folder(std::string folder) {
    folder_ = std::move(folder);
    return *this;
}

Expectation &Expectation::answer(Answer answer) {
    answer_ = answer;
    return *this;
}

// The text reply of an input box, or the single path of an open, save or folder dialog, is kept as
// the only entry of files_.
Expectation &Expectation::answer(std::string text) {
    files_ = {std::move(text)};
    return *this;
}

Expectation &Expectation::files(std::vector<std::string> paths) {
    files_ = std::move(paths);
    return *this;
}

Expectation &Expectation::font(std::optional<Font> font) {
    font_ = std::move(font);
    return *this;
}

Expectation &Expectation::preset(Font font) {
    preset_ = std::move(font);
    return *this;
}

Expectation &Expectation::color(std::optional<Color> color) {
    color_ = color;
    return *this;
}

// Clears every reply, so each dialog kind gives its cancel result: Cancel from a message box, ""
// from text and path dialogs, an empty list from a multiple open, nullopt from font and colour.
Expectation &Expectation::cancel() {
    answer_ = Answer::Cancel;
    files_.clear();
    font_.reset();
    color_.reset();
    return *this;
}

// Views

class Headless::TimerView : public ControlView {
public:
    // The id comes from the same counter as scheduled actions, so a timer and an action due at the
    // same moment run in creation order.
    TimerView(Headless &host, Timer &timer) : host_(host), timer_(timer), id_(host.nextTimerId_++) {
        host_.timers_.push_back(this);
        restart();
    }
    ~TimerView() override { std::erase(host_.timers_, this); }

    void changed(Property what) override {
        // Only an Interval change, or an Enabled change that actually starts or stops the timer,
        // restarts the countdown; re-enabling a running timer keeps its due time.
        if (what == Property::Interval ||
            (what == Property::Enabled && timer_.enabled() != running_))
            restart();
    }
    void restart() {
        running_ = timer_.enabled();
        due_ = host_.now_ + timer_.interval();
    }
    bool due(long long until) const {
        // A disabled timer, or one with an interval of 0 or less, never fires.
        return timer_.enabled() && timer_.interval() > 0 && due_ <= until;
    }
    bool before(const TimerView &other) const {
        return due_ != other.due_ ? due_ < other.due_ : id_ < other.id_;
    }
    long long dueTime() const { return due_; }
    long long id() const { return id_; }
    void fire() {
        // The next due time is set before tick, so when a tick handler changes the interval or
        // re-enables the timer, the restart it causes is the one kept.
        due_ = host_.now_ + timer_.interval();
        timer_.tick();
    }

private:
    Headless &host_;
    Timer &timer_;
    long long id_;
    long long due_ = 0;
    bool running_ = false;
};

class Headless::View : public FormView {
public:
    // Only Timer and MediaPlayer controls get something here; every other control is left without
    // a view.
    View(Headless &host, Form &form) : host_(host), form_(form) {
        for (Control *c : form.controls()) {
            if (c->kind() == ControlKind::Timer) {
                auto v = std::make_unique<TimerView>(host, *static_cast<Timer *>(c));
                c->setView(v.get());
                timers_.push_back(std::move(v));
            } else if (c->kind() == ControlKind::MediaPlayer) {
                auto *player = static_cast<MediaPlayer *>(c);
                auto m = std::make_unique<FakeMedia>(host, *player);
                player->setEngine(m.get());
                // The host map lets Headless::media find a player's fake while its form is loaded.
                host.players_[player] = m.get();
                players_.push_back(std::move(m));
            }
        }
        // Sets the starting client size; the form's resizedByView raises no Resize before the
        // first show.
        fitClient();
    }
    ~View() override {
        // Removes this form's players from the host map, so media() throws for them once the form
        // unloads.
        for (auto &m : players_)
            std::erase_if(host_.players_, [&](const auto &p) { return p.second == m.get(); });
    }

    void changed(Property what) override {
        if (what == Property::Geometry || what == Property::WindowState || what == Property::Style)
            fitClient();
    }

private:
    // Client size is the outer size less kFrameWidth and kFrameHeight for any style but None,
    // floored at 0; minimized gives 0 by 0. A 4800 by 3600 bordered form gets 4800 - kFrameWidth
    // by 3600 - kFrameHeight.
    void fitClient() {
        if (form_.windowState() == WindowState::Minimized) {
            form_.resizedByView(0, 0);
            return;
        }
        bool framed = form_.borderStyle() != BorderStyle::None;
        form_.resizedByView(std::max(0, form_.width() - (framed ? kFrameWidth : 0)),
                            std::max(0, form_.height() - (framed ? kFrameHeight : 0)));
    }

    Headless &host_;
    Form &form_;
    std::vector<std::unique_ptr<TimerView>> timers_;
    std::vector<std::unique_ptr<FakeMedia>> players_;
};

// FakeMedia

FakeMedia::FakeMedia(Headless &host, MediaPlayer &player)
    : host_(host), rate_(player.settings.rate()) {}

// Every call is logged before failures are checked, so a failed call still shows in calls_; each
// fail(op) arms one throw for the next call of that op.
void FakeMedia::call(Op op, std::string entry) {
    calls_.push_back(std::move(entry));
    auto it = std::find(failures_.begin(), failures_.end(), op);
    if (it != failures_.end()) {
        failures_.erase(it);
        throw MediaError("the player failed");
    }
}

void FakeMedia::anchor(double position) const {
    anchorPosition_ = position;
    anchorTime_ = host_.now_;
}

double FakeMedia::playedTo() const {
    // Position moves with virtual time times rate: anchored at 2 s when now_ was 1000, with now_
    // at 3500 and rate 2, it is 2 + 2.5 * 2 = 7 s.
    return anchorPosition_ + static_cast<double>(host_.now_ - anchorTime_) / 1000 * rate_;
}

void FakeMedia::settle() const {
    // Reaching the duration while playing is applied lazily by every reader: the player stops,
    // ended_ is set and it rewinds to 0.
    if (state_ != State::Playing)
        return;
    if (playedTo() >= duration_) {
        state_ = State::Stopped;
        ended_ = true;
        anchor(0);
    }
}

FakeMedia::State FakeMedia::state() const {
    settle();
    return state_;
}

void FakeMedia::start() {
    // Read before state_ changes, since position depends on the state: a stopped or paused player
    // resumes from its anchored position.
    double p = position();
    state_ = State::Playing;
    ended_ = false;
    anchor(p);
}

void FakeMedia::open(const std::string &url) {
    call(Op::Open, "open " + url);
    url_ = url;
    ended_ = false;
    // A rate of 0 or less becomes 1 for the new media.
    rate_ = rate_ > 0 ? rate_ : 1;
    // An unplayable url leaves the player Failed with duration 0; a playable one starts playing
    // from 0 straight away.
    if (!host_.playable(url, duration_)) {
        state_ = State::Failed;
        duration_ = 0;
        return;
    }
    state_ = State::Playing;
    anchor(0);
}

void FakeMedia::play() {
    call(Op::Play, "play");
    if (state() == State::Failed)
        throw MediaError("cannot play " + url_);
    // play, pause, stop and seek share the user paths below; only these engine calls are logged
    // and can be made to fail.
    userPlay();
}

void FakeMedia::pause() {
    call(Op::Pause, "pause");
    if (state() == State::Failed)
        throw MediaError("cannot play " + url_);
    userPause();
}

void FakeMedia::stop() {
    call(Op::Stop, "stop");
    userStop();
}

double FakeMedia::position() const {
    settle();
    switch (state_) {
    case State::Closed:
    case State::Failed:
        return -1;
    case State::Playing:
        return playedTo();
    // Paused and Stopped hold at their anchored position.
    default:
        return anchorPosition_;
    }
}

void FakeMedia::setPosition(double seconds) {
    call(Op::Seek, "seek " + number(seconds));
    if (state() == State::Failed)
        throw MediaError("cannot play " + url_);
    userSeek(seconds);
}

bool FakeMedia::playedToEnd() const {
    settle();
    return ended_;
}

double FakeMedia::duration() const {
    return duration_;
}

void FakeMedia::setRate(double rate) {
    call(Op::Rate, "rate " + number(rate));
    // Re-anchoring at the current position keeps the time already played at the old rate: at 4 s,
    // going from rate 1 to 2, one more second reaches 6 s.
    double p = position();
    rate_ = rate;
    if (state_ == State::Playing)
        anchor(p);
}

void FakeMedia::setDuration(double seconds) {
    // Same re-anchoring as setRate, so a shorter duration can end playback at the next read.
    double p = position();
    duration_ = seconds;
    if (state_ == State::Playing)
        anchor(p);
}

void FakeMedia::fail(Op op) {
    failures_.push_back(op);
}

void FakeMedia::userPlay() {
    // Does nothing while already playing, or with no media open or playable.
    State s = state();
    if (s == State::Paused || s == State::Stopped)
        start();
}

void FakeMedia::userPause() {
    if (state() == State::Playing) {
        // Freezes the position reached, which position returns while paused.
        anchor(position());
        state_ = State::Paused;
    }
}

void FakeMedia::userStop() {
    State s = state();
    if (s == State::Playing || s == State::Paused) {
        state_ = State::Stopped;
        anchor(0);
    }
}

void FakeMedia::userSeek(double seconds) {
    State s = state();
    if (s == State::Closed || s == State::Failed)
        return;
    ended_ = false;
    // Allowed in every open state without changing it; a stopped or paused player keeps the new
    // position until play.
    anchor(std::clamp(seconds, 0.0, duration_));
}

// Headless

Headless::Headless() {
    // mkdtemp replaces the XXXXXX with a unique name and creates the folder, which then serves as
    // both folder_ and programFolder_.
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvanta-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "temporary program folder");
    folder_ = pattern;
    programFolder_ = pattern;
}

Headless::~Headless() {
    std::error_code ignored;
    // The folder goes with everything left in it; the error_code overload keeps a failed removal
    // from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void Headless::setFailureHandler(std::function<void(const std::string &)> handler) {
    onFailure_ = std::move(handler);
}

void Headless::fail(const std::string &message) {
    // Every failure is kept, and also passed to the handler when one is set.
    failures_.push_back(message);
    if (onFailure_)
        onFailure_(message);
}

void Headless::verify() {
    // Each expectation still queued is reported once, and the queue is emptied so a second verify
    // reports nothing new.
    for (const Expectation &e : expected_)
        fail("expected " + toString(e.kind_) + (e.text_ ? " " + quoted(*e.text_) : "") +
             " was never shown");
    expected_.clear();
}

Expectation &Headless::expect(DialogKind kind) {
    Expectation &e = expected_.emplace_back();
    e.kind_ = kind;
    return e;
}

Expectation &Headless::expectMessage(std::string text, Icon icon, std::string title) {
    Expectation &e = expect(DialogKind::Message);
    e.text_ = std::move(text);
    e.icon_ = icon;
    e.title_ = std::move(title);
    return e;
}

Expectation &Headless::expectInput(std::string prompt, std::string title) {
    Expectation &e = expect(DialogKind::Input);
    e.text_ = std::move(prompt);
    e.title_ = std::move(title);
    return e;
}

Expectation &Headless::expectOpen(std::string path) {
    return expect(DialogKind::Open).answer(std::move(path));
}

Expectation &Headless::expectOpenMultiple(std::vector<std::string> paths) {
    return expect(DialogKind::OpenMultiple).files(std::move(paths));
}

Expectation &Headless::expectSave(std::string path) {
    return expect(DialogKind::Save).answer(std::move(path));
}

Expectation &Headless::expectFolder(std::string prompt, std::string path) {
    Expectation &e = expect(DialogKind::Folder).answer(std::move(path));
    e.text_ = std::move(prompt);
    return e;
}

Expectation &Headless::expectFont(std::optional<Font> font) {
    return expect(DialogKind::Font).font(std::move(font));
}

Expectation &Headless::expectColor(std::optional<Color> color) {
    return expect(DialogKind::Color).color(color);
}

std::optional<Expectation> Headless::take(const ShownDialog &shown) {
    shown_.push_back(shown);
    // Dialogs must come in the queued order: a kind that differs from the front fails without
    // consuming it, so the next dialog can still match.
    if (expected_.empty() || expected_.front().kind_ != shown.kind) {
        fail("unexpected " + describe(shown) +
             (expected_.empty() ? "" : "; expected a " + toString(expected_.front().kind_)));
        return std::nullopt;
    }
    // The answer holds even when a detail differs, so that one wrong text fails once.
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    // Only fields the expectation set are compared; each mismatch fails once, naming the shown and
    // the expected value.
    auto check = [&](const char *what, const auto &expected, const auto &actual) {
        if (expected && *expected != actual)
            fail(describe(shown) + ": " + what + " " + quoted(name(actual)) + ", expected " +
                 quoted(name(*expected)));
    };
    check("text", e.text_, shown.text);
    check("title", e.title_, shown.title);
    check("icon", e.icon_, shown.icon);
    check("buttons", e.buttons_, shown.buttons);
    check("filter", e.filter_, shown.filter);
    check("default text", e.defaultText_, shown.defaultText);
    check("folder", e.folder_, shown.folder);
    check("preset", e.preset_, shown.font);
    return e;
}

std::unique_ptr<FormView> Headless::createView(Form &form) {
    return std::make_unique<View>(*this, form);
}

void Headless::runModal(Form &form) {
    // A modal window is matched by its class name as text and its caption as title.
    auto e = take({.kind = DialogKind::Modal, .text = form.name(), .title = form.caption()});
    if (!e)
        return;
    // The expectation's session plays the user's part with the form; if the form is still loaded
    // and visible afterwards, a failure is recorded.
    e->session_(form);
    if (form.loaded() && form.visible())
        fail("modal window " + form.name() + " is still open after its session");
}

Answer Headless::messageBox(Form *, const std::string &text, Icon icon, Buttons buttons,
                            const std::string &title) {
    auto e = take({.kind = DialogKind::Message,
                   .text = text,
                   .title = title,
                   .icon = icon,
                   .buttons = buttons});
    if (!e)
        return cautiousAnswer(buttons);
    if (e->answer_)
        return *e->answer_;
    // An expectation without an answer picks the first button of the set, e.g. Retry for
    // Retry-Cancel and OK for OK-Cancel.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes
           : buttons == Buttons::AbortRetryIgnore                       ? Answer::Abort
           : buttons == Buttons::RetryCancel                            ? Answer::Retry
                                                                        : Answer::Ok;
}

std::string Headless::inputBox(Form *, const std::string &prompt, const std::string &title,
                               const std::string &defaultText) {
    auto e = take(
        {.kind = DialogKind::Input, .text = prompt, .title = title, .defaultText = defaultText});
    // An input expectation that was cancelled, or has no text reply, gives the empty string.
    if (!e || e->answer_ == Answer::Cancel || e->files_.empty())
        return "";
    return e->files_.front();
}

std::vector<std::string> Headless::openDialog(Form *, const FileDialog &dialog, bool multiple) {
    auto e = take({.kind = multiple ? DialogKind::OpenMultiple : DialogKind::Open,
                   .title = dialog.title,
                   .filter = dialog.filter,
                   .defaultText = dialog.fileName,
                   .folder = dialog.initialDir});
    if (!e)
        return {};
    std::vector<std::string> files = e->files_;
    // Empty paths are dropped, so an expected "" behaves as Cancel.
    std::erase(files, std::string());
    return files;
}

std::string Headless::saveDialog(Form *, const FileDialog &dialog) {
    auto e = take({.kind = DialogKind::Save,
                   .title = dialog.title,
                   .filter = dialog.filter,
                   .defaultText = dialog.fileName,
                   .folder = dialog.initialDir});
    return e && !e->files_.empty() ? e->files_.front() : "";
}

std::optional<Font> Headless::fontDialog(Form *, const FontDialog &dialog) {
    auto e = take({.kind = DialogKind::Font, .font = dialog.font});
    // The reply is the expectation's font, or nullopt when it has none.
    return e ? e->font_ : std::nullopt;
}

std::optional<Color> Headless::colorDialog(Form *, Color) {
    auto e = take({.kind = DialogKind::Color});
    return e ? e->color_ : std::nullopt;
}

std::string Headless::folderDialog(Form *, const std::string &prompt,
                                   const std::string &startFolder) {
    auto e = take({.kind = DialogKind::Folder, .text = prompt, .folder = startFolder});
    return e && !e->files_.empty() ? e->files_.front() : "";
}

void Headless::clearClipboard() {
    clipboard_.clear();
}

void Headless::setClipboardText(const std::string &text) {
    clipboard_ = text;
    // Each text set is also appended to clipboardHistory_, which clearing leaves alone.
    clipboardHistory_.push_back(text);
}

// Runs the single earliest item due by until, a scheduled action or a timer tick, and returns
// false when none is due; equal due times go to the lower id.
bool Headless::runNext(long long until) {
    TimerView *timer = nullptr;
    for (TimerView *t : timers_)
        if (t->due(until) && (!timer || t->before(*timer)))
            timer = t;
    auto action = std::min_element(scheduled_.begin(), scheduled_.end(),
                                   [](const Scheduled &a, const Scheduled &b) {
                                       return a.due != b.due ? a.due < b.due : a.id < b.id;
                                   });
    const bool actionFirst = action != scheduled_.end() && action->due <= until &&
                             (!timer || action->due < timer->dueTime() ||
                              (action->due == timer->dueTime() && action->id < timer->id()));
    if (actionFirst) {
        // The clock never goes back: an item overdue from before still runs at the current now_.
        now_ = std::max(now_, action->due);
        // The action is moved out and erased before it runs, since it may schedule more and so
        // invalidate the iterator.
        const std::function<void()> run = std::move(action->action);
        scheduled_.erase(action);
        run();
        return true;
    }
    if (!timer)
        return false;
    now_ = std::max(now_, timer->dueTime());
    timer->fire();
    return true;
}

void Headless::advance(int milliseconds) {
    // A negative span counts as 0; items due within it run in order, each seeing now_ at its due
    // time, and the clock ends at until.
    const long long until = now_ + std::max(0, milliseconds);
    while (runNext(until)) {
    }
    now_ = std::max(now_, until);
}

void Headless::schedule(int afterMs, std::function<void()> action) {
    scheduled_.push_back({now_ + std::max(0, afterMs), nextTimerId_++, std::move(action)});
}

bool Headless::wait(double seconds, const std::function<bool()> &endEarly) {
    const auto ended = [&] { return endEarly && endEarly(); };
    if (ended())
        return false;
    // Zero, negative and NaN waits return true at once without running anything.
    if (!(seconds > 0))
        return true;
    // Whole milliseconds, never fewer than asked (to the microsecond), and no more than a few
    // thousand years, which no test waits for.
    constexpr double kLongestSeconds = 1e11;
    // Rounding to microseconds first keeps float error from adding a millisecond: 0.0015 s becomes
    // 1500 us and ceils to 2 ms, while a value a hair above 0.003 s still rounds to 3000 us and
    // gives 3 ms.
    const auto ms = static_cast<long long>(
        std::ceil(std::round(std::min(seconds, kLongestSeconds) * 1e6) / 1e3));
    const long long until = now_ + ms;
    // endEarly is checked after each item run, and a true result stops the wait with the clock at
    // that item's time.
    while (runNext(until))
        if (ended())
            return false;
    now_ = std::max(now_, until);
    return true;
}

void Headless::setTimeOfDay(double seconds) {
    // Stores the offset that makes timeOfDay equal seconds at the current now_, so it then moves
    // with virtual time.
    startTimeOfDay_ = seconds - static_cast<double>(now_) / 1000;
}

double Headless::timeOfDay() {
    double t = std::fmod(startTimeOfDay_ + static_cast<double>(now_) / 1000, 86400.0);
    // Wraps into 0 to 86400: an offset of 86399 with now_ at 2000 ms gives 1.
    return t < 0 ? t + 86400 : t;
}

void Headless::setKeyDown(int keyCode, bool down) {
    keys_[keyCode] = down;
}

bool Headless::isKeyDown(int keyCode) {
    auto it = keys_.find(keyCode);
    return it != keys_.end() && it->second;
}

FakeMedia &Headless::media(const MediaPlayer &player) {
    auto it = players_.find(&player);
    // A player has a fake only while its form is loaded, when the View has entered it in players_.
    if (it == players_.end())
        throw std::logic_error("the player's window is not loaded");
    return *it->second;
}

void Headless::setMediaDuration(const std::string &url, double seconds) {
    mediaDurations_[url] = seconds;
}

void Headless::setMediaUnplayable(const std::string &url) {
    // Stored as a duration of -1, which playable turns into false.
    mediaDurations_[url] = -1;
}

bool Headless::playable(const std::string &url, double &duration) const {
    auto it = mediaDurations_.find(url);
    if (it != mediaDurations_.end()) {
        duration = it->second;
        return duration >= 0;
    }
    std::error_code ignored;
    // A url with no set duration is playable only if it names an existing regular file, and then
    // lasts kDefaultMediaDuration.
    duration = kDefaultMediaDuration;
    return std::filesystem::is_regular_file(url, ignored);
}

void Headless::resize(Form &form, int clientWidth, int clientHeight) {
    bool framed = form.borderStyle() != BorderStyle::None;
    // Adds the frame back so the View's fitClient, reached through the Geometry notify from move,
    // gives exactly this client size unless the form is minimized.
    form.move(form.left(), form.top(), clientWidth + (framed ? kFrameWidth : 0),
              clientHeight + (framed ? kFrameHeight : 0));
}

bool Headless::startProgram(const std::string &program, const std::vector<std::string> &arguments) {
    started_.push_back({program, arguments});
    return !startFails_;
}

bool Headless::openAddress(const std::string &address) {
    addresses_.push_back(address);
    return true;
}

void Headless::openDocument(const std::string &path, std::function<void()> onFailure) {
    documents_.push_back(path);
    // The path is recorded even when failure is simulated, and onFailure then runs at once.
    if (documentFails_ && onFailure)
        onFailure();
}

} // namespace sorvanta
