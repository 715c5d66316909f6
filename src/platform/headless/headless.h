#pragma once

#include "platform/app.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvanta {

enum class DialogKind { Message, Input, Open, OpenMultiple, Save, Font, Color, Folder, Modal };
std::string toString(DialogKind kind);

// A dialog as the windows showed it.
struct ShownDialog {
    DialogKind kind = DialogKind::Message;
    std::string text = {}; // message, prompt; the form's name for a modal form
    std::string title = {};
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::string filter = {};
    std::string defaultText = {}; // input box default, file dialog preset name
    std::string folder = {};      // where a file or folder dialog was asked to open
    Font font = {};               // what a font dialog was preset with
};

// One dialog a test expects, in order, with the answer the user gives. Chain further checks and
// the answer: app.expectMessage("Sure?", Icon::Question).buttons(Buttons::YesNo).answer(Answer::No)
class Expectation {
public:
    Expectation &title(std::string title);
    Expectation &buttons(Buttons buttons);
    Expectation &filter(std::string filter);
    Expectation &defaultText(std::string text);
    // Where a file or folder dialog opens.
    Expectation &folder(std::string folder);
    Expectation &answer(Answer answer);
    Expectation &answer(std::string text);
    Expectation &files(std::vector<std::string> paths);
    Expectation &font(std::optional<Font> font);
    // What a font dialog is to be preset with.
    Expectation &preset(Font font);
    Expectation &color(std::optional<Color> color);
    // Cancel, the close box or an empty answer.
    Expectation &cancel();

private:
    friend class Headless;
    DialogKind kind_ = DialogKind::Message;
    std::optional<std::string> text_;
    std::optional<std::string> title_;
    std::optional<Icon> icon_;
    std::optional<Buttons> buttons_;
    std::optional<std::string> filter_;
    std::optional<std::string> defaultText_;
    std::optional<std::string> folder_;
    std::optional<Answer> answer_;
    std::vector<std::string> files_;
    std::optional<Font> font_;
    std::optional<Font> preset_;
    std::optional<Color> color_;
    std::function<void(Form &)> session_;
};

class Headless;

// The headless player: position moves with virtual time times the rate while playing. A file is
// playable when the test declared it so or it exists; any other file opens but fails to play.
class FakeMedia : public MediaEngine {
public:
    enum class State { Closed, Playing, Paused, Stopped, Failed };
    enum class Op { Open, Play, Pause, Stop, Seek, Rate };

    FakeMedia(Headless &host, MediaPlayer &player);

    void open(const std::string &url) override;
    void play() override;
    void pause() override;
    void stop() override;
    double position() const override;
    bool playedToEnd() const override;
    void setPosition(double seconds) override;
    double duration() const override;
    void setRate(double rate) override;
    void changed(Property) override {}

    State state() const;
    const std::string &url() const { return url_; }
    double rate() const { return rate_; }
    void setDuration(double seconds);
    // The next call of the operation from the window throws MediaError.
    void fail(Op op);
    // The player's own controls, as a user works them.
    void userPlay();
    void userPause();
    void userStop();
    void userSeek(double seconds);
    // The window's calls in order: "open <url>", "play", "pause", "stop", "seek <s>", "rate <r>".
    const std::vector<std::string> &calls() const { return calls_; }

private:
    void call(Op op, std::string entry);
    // Where playback has got to since the anchor, at the rate.
    double playedTo() const;
    void settle() const;
    void anchor(double position) const;
    void start();

    Headless &host_;
    std::string url_;
    mutable State state_ = State::Closed;
    // Stopped by reaching the end, and neither played nor sought since.
    mutable bool ended_ = false;
    mutable double anchorPosition_ = 0;
    mutable long long anchorTime_ = 0;
    double duration_ = 0;
    double rate_ = 1;
    std::vector<Op> failures_;
    std::vector<std::string> calls_;
};

// The scripted backend of the tests: dialogs answered from a queue of expectations, virtual time,
// fake players, and a record of what the program did to the desktop. Failures go to the failure
// handler (tests pass them to the test framework).
class Headless : public Services {
public:
    // Client area = outer size less these, for a window with a border.
    static constexpr int kFrameWidth = 120;
    static constexpr int kFrameHeight = 450;
    static constexpr int kDoEventsStepMs = 10;

    Headless();
    ~Headless() override;

    void setFailureHandler(std::function<void(const std::string &)> handler);
    const std::vector<std::string> &failures() const { return failures_; }
    // Reports every expectation left unused and forgets it.
    void verify();

    // Dialogs. Without a title given, a message or input box is expected with the program's one.
    Expectation &expectMessage(std::string text, Icon icon = Icon::None,
                               std::string title = kProgramTitle);
    Expectation &expectInput(std::string prompt, std::string title = kProgramTitle);
    Expectation &expectOpen(std::string path);
    Expectation &expectOpenMultiple(std::vector<std::string> paths);
    Expectation &expectSave(std::string path);
    Expectation &expectFolder(std::string prompt, std::string path);
    Expectation &expectFont(std::optional<Font> font);
    Expectation &expectColor(std::optional<Color> color);
    // A form shown modally: the session runs while it is up and must close or hide it.
    template <class F> Expectation &expectModal(std::function<void(F &)> session) {
        Expectation &e = expect(DialogKind::Modal);
        e.text_ = detail::shortTypeName(typeid(F));
        e.session_ = [session](Form &f) { session(static_cast<F &>(f)); };
        return e;
    }
    bool expectationsLeft() const { return !expected_.empty(); }
    // Every dialog shown, in order.
    const std::vector<ShownDialog> &dialogs() const { return shown_; }

    // Virtual time: fires due timers and runs scheduled actions in order of due time, then of
    // creation, and moves playing players along.
    void advance(int milliseconds);
    // A user's action at a later virtual time, such as a click while a window waits: it runs when
    // time reaches it, as a timer event would, whether time moves by advance, a pass of pending
    // events or a wait.
    void schedule(int afterMs, std::function<void()> action);
    long long now() const { return now_; }
    void setTimeOfDay(double seconds);
    // The date stays as set; it does not turn at midnight.
    void setToday(Date date) { today_ = date; }

    void setKeyDown(int keyCode, bool down = true);

    FakeMedia &media(const MediaPlayer &player);
    void setMediaDuration(const std::string &url, double seconds);
    void setMediaUnplayable(const std::string &url);
    // What a file not declared plays for when it exists.
    static constexpr double kDefaultMediaDuration = 180;

    // The user resizes the window's inside.
    void resize(Form &form, int clientWidth, int clientHeight);

    const std::vector<std::string> &clipboardHistory() const { return clipboardHistory_; }
    struct StartedProgram {
        std::string program;
        std::vector<std::string> arguments;
    };
    const std::vector<StartedProgram> &startedPrograms() const { return started_; }
    void setStartProgramFails(bool fails) { startFails_ = fails; }
    const std::vector<std::string> &openedAddresses() const { return addresses_; }
    const std::vector<std::string> &openedDocuments() const { return documents_; }
    void setOpenDocumentFails(bool fails) { documentFails_ = fails; }
    bool programEnded() const { return programEnded_; }
    // A fresh temporary folder, removed with everything in it when the backend goes.
    const std::filesystem::path &folder() const { return folder_; }
    void setProgramFolder(std::string path) { programFolder_ = std::move(path); }

    // Services.
    std::unique_ptr<FormView> createView(Form &form) override;
    void runModal(Form &form) override;
    Answer messageBox(Form *owner, const std::string &text, Icon icon, Buttons buttons,
                      const std::string &title) override;
    std::string inputBox(Form *owner, const std::string &prompt, const std::string &title,
                         const std::string &defaultText) override;
    std::vector<std::string> openDialog(Form *owner, const FileDialog &dialog,
                                        bool multiple) override;
    std::string saveDialog(Form *owner, const FileDialog &dialog) override;
    std::optional<Font> fontDialog(Form *owner, const FontDialog &dialog) override;
    std::optional<Color> colorDialog(Form *owner, Color preset) override;
    std::string folderDialog(Form *owner, const std::string &prompt,
                             const std::string &startFolder) override;
    void clearClipboard() override;
    void setClipboardText(const std::string &text) override;
    std::string clipboardText() override { return clipboard_; }
    void doEvents() override { advance(kDoEventsStepMs); }
    // Moves virtual time on from one timer event or scheduled action to the next, asking the
    // condition after each; the time is rounded up to whole milliseconds.
    bool wait(double seconds, const std::function<bool()> &endEarly = {}) override;
    double timeOfDay() override;
    Date today() override { return today_; }
    double monotonicSeconds() override { return static_cast<double>(now_) / 1000; }
    bool isKeyDown(int keyCode) override;
    bool startProgram(const std::string &program,
                      const std::vector<std::string> &arguments) override;
    bool openAddress(const std::string &address) override;
    // Records the file; a failing viewer reports at once.
    void openDocument(const std::string &path, std::function<void()> onFailure) override;
    std::string programFolder() override { return programFolder_; }
    void endProgram() override { programEnded_ = true; }

private:
    friend class FakeMedia;
    class TimerView;
    class View;

    struct Scheduled {
        long long due;
        long long id; // orders it among timers due at the same time
        std::function<void()> action;
    };

    // Runs the first timer event or scheduled action due by `until`, moving time to it; false
    // when none is due.
    bool runNext(long long until);
    Expectation &expect(DialogKind kind);
    // The expectation that answers the dialog; none when it was not expected.
    std::optional<Expectation> take(const ShownDialog &shown);
    void fail(const std::string &message);
    bool playable(const std::string &url, double &duration) const;

    std::function<void(const std::string &)> onFailure_;
    std::vector<std::string> failures_;
    std::deque<Expectation> expected_;
    std::vector<ShownDialog> shown_;
    long long now_ = 0;
    double startTimeOfDay_ = 36000;
    Date today_{2026, 1, 1};
    long long nextTimerId_ = 0;
    std::vector<TimerView *> timers_;
    std::vector<Scheduled> scheduled_;
    std::map<const MediaPlayer *, FakeMedia *> players_;
    std::map<std::string, double> mediaDurations_;
    std::map<int, bool> keys_;
    std::string clipboard_;
    std::vector<std::string> clipboardHistory_;
    std::vector<StartedProgram> started_;
    bool startFails_ = false;
    std::vector<std::string> addresses_;
    std::vector<std::string> documents_;
    bool documentFails_ = false;
    bool programEnded_ = false;
    std::filesystem::path folder_;
    std::string programFolder_;
};

// The headless backend and the registry of forms in one object, as tests use them:
//     HeadlessApp app;
//     auto& w = app.show<FrmConvert>();
//     app.expectMessage("Conversion completed.", Icon::Information, "Info");
//     w.CmdStart.click();
class HeadlessApp : public Headless, public App {
public:
    HeadlessApp() : App(static_cast<Services &>(*this)) {}
};

} // namespace sorvanta
