#include "common/ini_file.h"
#include "options/frm_music.h"
#include "options/frm_options.h"
#include "shell/frm_main.h"
#include "shell/frm_start.h"
#include "support/headless_app.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace sorvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TestApp;
using testing::writeBytes;

// Notes, for every message box, which windows were loaded and whether they showed, and for every
// pass of pending events what the splash said then; a user who takes a while to answer lets
// virtual time pass, and a clock may jump at every reading.
class StartupApp : public TestApp {
public:
    std::vector<std::string> scenes;
    std::vector<std::string> splash;
    int answerDelayMs = 0;
    double clockStepSeconds = 0;
    int passes = 0; // of pending events

    Answer messageBox(Form *owner, const std::string &text, Icon icon, Buttons buttons,
                      const std::string &title) override {
        scenes.push_back(text.substr(0, text.find_first_of(",\r")) + loaded());
        advance(answerDelayMs);
        return TestApp::messageBox(owner, text, icon, buttons, title);
    }

    void doEvents() override {
        noteSplash();
        ++passes;
        TestApp::doEvents();
    }

    bool wait(double seconds, const std::function<bool()> &endEarly) override {
        noteSplash();
        return TestApp::wait(seconds, endEarly);
    }

    double timeOfDay() override {
        const double now = TestApp::timeOfDay();
        setTimeOfDay(now + clockStepSeconds);
        return now;
    }

    void noteSplash() {
        if (const FrmStart *s = find<FrmStart>()) {
            std::string scene =
                s->caption() + ": " + s->LblTip.text() + " " + s->LblTip2.text() + loaded();
            if (splash.empty() || splash.back() != scene)
                splash.push_back(scene);
        }
    }

    // The windows loaded, in load order.
    std::string loaded() const {
        std::string result;
        for (Form *f : forms())
            result += " | " + f->name() + (f->visible() ? " shown" : " hidden");
        return result;
    }

    void addHelpFile() { writeBytes(folder() / "help.chm", "help"); }
};

const std::string kUnwritable =
    "Note:\rThe folder that the software located is unwritable, this may cause some "
    "error.\rWe strongly recommend you copy the software to a folder that can be "
    "written in.";
const std::string kHelpLost = "Help file lost, we recommend you to re-download the software";

TEST(Startup, UnwritableFolderWarnsOnceBeforeTheMainWindowLoadsAndStartUpGoesOn) {
    StartupApp app;
    app.setProgramFolder((app.folder() / "gone").string());
    app.expectMessage(kUnwritable, Icon::Exclamation);
    app.expectMessage(kHelpLost, Icon::Exclamation);
    app.form<FrmStart>();
    EXPECT_THAT(
        app.scenes,
        ElementsAre("Note: | FrmStart shown | FrmOptions hidden",
                    "Help file lost | FrmStart shown | FrmOptions hidden | FrmMain hidden"));
    EXPECT_EQ(app.loaded(), " | FrmOptions hidden | FrmMain shown");
}

// The probe is named once: a clock that passes a whole second between creating and deleting it
// leaves nothing behind either.
TEST(Startup, WritableFolderWithHelpFileStartsSilentlyAndLeavesOnlyWhatWasThere) {
    for (const double clockStep : {0.0, 1.0}) {
        SCOPED_TRACE(clockStep);
        StartupApp app;
        app.clockStepSeconds = clockStep;
        app.addHelpFile();
        app.form<FrmStart>();
        EXPECT_THAT(app.scenes, IsEmpty());
        EXPECT_EQ(app.loaded(), " | FrmOptions hidden | FrmMain shown");
        std::vector<std::string> files;
        for (const auto &entry : std::filesystem::directory_iterator(app.folder()))
            files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, ElementsAre("help.chm"));
    }
}

// The splash is painted before anything loads and names each part while it loads.
TEST(Startup, SplashNamesWhatIsLoading) {
    StartupApp app;
    app.addHelpFile();
    app.form<FrmStart>();
    EXPECT_THAT(app.splash,
                ElementsAre("Sorvanta: Loading: User Configuration Files | FrmStart shown",
                            "Sorvanta: Loading: File Conversion Engines | FrmStart shown | "
                            "FrmOptions hidden",
                            "Sorvanta: Loading: User Interface | FrmStart shown | FrmOptions "
                            "hidden | FrmMain hidden"));
}

TEST(Startup, MissingHelpFileIsReportedWhileTheSplashIsUp) {
    StartupApp app;
    app.expectMessage(kHelpLost, Icon::Exclamation);
    app.form<FrmStart>();
    EXPECT_THAT(
        app.scenes,
        ElementsAre("Help file lost | FrmStart shown | FrmOptions hidden | FrmMain hidden"));
    EXPECT_EQ(app.loaded(), " | FrmOptions hidden | FrmMain shown");
    EXPECT_TRUE(app.form<FrmMain>().CmdHelp.enabled());
}

// The probe's name comes from the whole seconds of the time of day modulo 1000: a folder in the
// way of exactly that name makes the probe fail.
TEST(Startup, ProbeIsNamedByTheSecondsOfTheDay) {
    struct Case {
        double timeOfDay;
        const char *inTheWay;
        bool warns;
    } cases[] = {
        {36815.5, "~vumo815.tmp", true},    {36815.5, "~vumo816.tmp", false},
        {36815.5, "~vumo36815.tmp", false}, {7.25, "~vumo7.tmp", true},
        {7.25, "~vumo007.tmp", false},      {1000.4, "~vumo0.tmp", true},
        {86399.5, "~vumo399.tmp", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inTheWay);
        StartupApp app;
        app.addHelpFile();
        app.setTimeOfDay(c.timeOfDay);
        std::filesystem::create_directory(app.folder() / c.inTheWay);
        if (c.warns)
            app.expectMessage(kUnwritable, Icon::Exclamation);
        app.form<FrmStart>();
        EXPECT_EQ(app.loaded(), " | FrmOptions hidden | FrmMain shown");
    }
}

// The splash sleeps out its minimum time in the wait service, not in passes of pending events.
TEST(Startup, SplashStaysUpMoreThanAFifthOfASecondWaitingForTheRest) {
    StartupApp app;
    app.addHelpFile();
    app.form<FrmStart>();
    EXPECT_GT(app.now(), 200);
    EXPECT_LE(app.now(), 220);
    EXPECT_EQ(app.passes, 2);
}

TEST(Startup, SlowLoadingAddsNoFurtherWait) {
    StartupApp app;
    app.answerDelayMs = 500;
    app.expectMessage(kHelpLost, Icon::Exclamation);
    app.form<FrmStart>();
    // The two single passes of pending events, the user's half second, and nothing more.
    EXPECT_EQ(app.now(), 520);
}

TEST(Startup, MusicWindowOnlyWhenMusicIsSet) {
    struct Case {
        const char *stored; // nullptr: nothing stored
        bool plays;
    } cases[] = {
        {nullptr, false}, {"None", false}, {"(Nomusic)", false}, {"/music/theme.ogg", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        StartupApp app;
        app.addHelpFile();
        app.setMediaDuration("/music/theme.ogg", 60);
        if (c.stored)
            writeProfile(app, "Music", "File", c.stored);
        app.form<FrmStart>();
        FrmMusic *music = app.find<FrmMusic>();
        ASSERT_EQ(music != nullptr, c.plays);
        if (music) {
            EXPECT_FALSE(music->visible());
            EXPECT_THAT(app.media(music->MediaPlayer1).calls(),
                        ElementsAre("open /music/theme.ogg", "play"));
        }
    }
}

TEST(Startup, UnplayableMusicIsDroppedSilently) {
    StartupApp app;
    app.addHelpFile();
    app.setMediaUnplayable("/music/broken.ogg");
    writeProfile(app, "Music", "File", "/music/broken.ogg");
    app.form<FrmStart>();
    EXPECT_EQ(app.find<FrmMusic>(), nullptr);
    EXPECT_EQ(app.loaded(), " | FrmOptions hidden | FrmMain shown");
}

} // namespace
} // namespace sorvanta
