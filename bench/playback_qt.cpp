// The player on the Qt backend, with real media made at start: what the first open of a file costs
// (it loads libmpv) and the next ones, how soon playback moves on after a jump back while playing a
// song or a 720p video (shown, and in a player that doesn't show), how a video of slides opens and
// plays on between its pictures, how quickly a window answers a click while
// such a video plays, the processor that playing a song and a 720p video takes, and the memory of
// a video window opened and closed four times. Off screen, the video is drawn by the software
// renderer, as it is under an X server without a graphics card.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "makers/frm_lrc_make_1.h"
#include "makers/frm_lrc_make_2.h"
#include "platform/qt/media_player.h"
#include "qt_bench_program.h"
#include "support/gst_media.h"
#include "support/qt_windows.h"

namespace sorvanta {
namespace {

// Lets events run, asleep between them as the program is, until the condition holds (looked at
// every millisecond) or the time is up.
template <class Condition> bool runUntil(Condition condition, int limitMs) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Lets events run for the time given, asleep between them.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The media the benchmarks play, made once; empty where they could not be made.
class Media {
public:
    Media() {
        song = make("song.ogg", "audiotestsrc num-buffers=1300 samplesperbuffer=1024 wave=sine ! "
                                "audio/x-raw,rate=44100,channels=2 ! audioconvert ! vorbisenc ! "
                                "oggmux ! filesink location=@");
        // Twenty seconds of a moving zone plate, whose detail takes about the bit rate of a film;
        // a key frame every two seconds.
        video =
            make("hd.webm", "videotestsrc num-buffers=600 pattern=zone-plate kx2=20 ky2=20 kt=1 ! "
                            "video/x-raw,width=1280,height=720,framerate=30/1 ! "
                            "vp8enc deadline=1 target-bitrate=2000000 keyframe-max-dist=60 ! "
                            "webmmux name=mux ! filesink location=@ " +
                                kSound);
        // The same in H.264, with a key frame every five seconds.
        h264 =
            make("hd.mkv", "videotestsrc num-buffers=600 pattern=zone-plate kx2=20 ky2=20 kt=1 ! "
                           "video/x-raw,width=1280,height=720,framerate=30/1 ! "
                           "x264enc speed-preset=superfast key-int-max=150 ! "
                           "matroskamux name=mux ! filesink location=@ " +
                               kSound);
        // Slides: a picture every ten seconds for thirty seconds, under a tone.
        slides = make("slides.webm", "videotestsrc num-buffers=3 pattern=smpte ! "
                                     "video/x-raw,width=1280,height=720,framerate=1/10 ! "
                                     "vp8enc deadline=1 ! webmmux name=mux ! filesink location=@ "
                                     "audiotestsrc num-buffers=1300 samplesperbuffer=1024 ! "
                                     "audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
                                     "vorbisenc ! mux.");
    }
    std::string song;
    std::string video;
    std::string h264;
    std::string slides;

private:
    static inline const QString kSound = "audiotestsrc num-buffers=870 samplesperbuffer=1024 ! "
                                         "audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
                                         "vorbisenc ! mux.";
    std::string make(const QString &name, const QString &pipeline) {
        const QString path = dir_.filePath(name);
        return testing::makeMedia(path, pipeline) ? path.toStdString() : std::string();
    }
    QTemporaryDir dir_;
};

Media &media() {
    static Media made;
    return made;
}

// A 640x400 window taken up by a player that plays the file: shown, or hidden as in the windows
// whose player shows no video.
struct PlayerWindow {
    PlayerWindow(const std::string &file, bool shown) : player(new QtMediaPlayer(&window)) {
        window.resize(640, 400);
        player->setGeometry(0, 0, 640, 400);
        if (shown)
            window.show();
        else
            player->hide();
        player->open(file);
    }
    QWidget window;
    QtMediaPlayer *player;
};

// The median and the longest of the times, in milliseconds.
void reportSpread(benchmark::State &state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

// The first open of a file loads libmpv (started as the player is made, and waited for by the
// open); the next one, in a player of its own, doesn't. Runs first, so that nothing before it has
// loaded the library.
void FirstOpenLoadsTheLibrary(benchmark::State &state) {
    if (media().song.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the song");
    for (auto _ : state) {
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        QtMediaPlayer first;
        first.open(media().song);
        state.counters["first_open_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.counters["resident_growth_MB"] = residentMegabytes() - before;
        clock.restart();
        QtMediaPlayer next;
        next.open(media().song);
        state.counters["next_open_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(FirstOpenLoadsTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

// Twenty jumps back of two seconds while playing, from a little past ten seconds, each timed until
// the position moves on from the place jumped to: the clock holds there until the core itself
// plays on, so this is when sound and picture go on.
void measureJumps(benchmark::State &state, const std::string &file, bool shown) {
    if (file.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the media");
    PlayerWindow playing(file, shown);
    QtMediaPlayer *player = playing.player;
    std::vector<double> times;
    for (auto _ : state) {
        // From a little past ten seconds, wherever a key frame falls.
        player->setPosition(10.0);
        if (!runUntil([&] { return player->position() > 10.3; }, 5000))
            return state.SkipWithError("the position stood still for five seconds");
        const double back = player->position() - 2.0;
        QElapsedTimer clock;
        clock.start();
        player->setPosition(back);
        if (!runUntil([&] { return player->position() > back + 0.001; }, 5000))
            return state.SkipWithError("the position stood still for five seconds");
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    reportSpread(state, times);
    state.counters["decodes_video"] = player->decodesVideo() ? 1 : 0;
}

void JumpInSong(benchmark::State &state) {
    measureJumps(state, media().song, false);
}
BENCHMARK(JumpInSong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void JumpInHiddenVideo720p(benchmark::State &state) {
    measureJumps(state, media().video, false);
}
BENCHMARK(JumpInHiddenVideo720p)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void JumpInShownVideo720pVp8(benchmark::State &state) {
    measureJumps(state, media().video, true);
}
BENCHMARK(JumpInShownVideo720pVp8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void JumpInShownVideo720pH264(benchmark::State &state) {
    measureJumps(state, media().h264, true);
}
BENCHMARK(JumpInShownVideo720pH264)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Ten opens of the file in a player that has opened it once already (and loaded the library), each
// timed until open returns: the window takes no clicks meanwhile.
void measureOpens(benchmark::State &state, const std::string &file, bool shown) {
    if (file.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the media");
    PlayerWindow playing(file, shown);
    std::vector<double> times;
    for (auto _ : state) {
        for (int open = 0; open < 10; ++open) {
            QElapsedTimer clock;
            clock.start();
            playing.player->open(file);
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            runFor(300);
        }
    }
    reportSpread(state, times);
}

void OpenAgainHiddenVideo720p(benchmark::State &state) {
    measureOpens(state, media().video, false);
}
BENCHMARK(OpenAgainHiddenVideo720p)->Iterations(1)->Unit(benchmark::kMillisecond);

void OpenAgainShownVideo720p(benchmark::State &state) {
    measureOpens(state, media().video, true);
}
BENCHMARK(OpenAgainShownVideo720p)->Iterations(1)->Unit(benchmark::kMillisecond);

// Slides opened, then played for twelve seconds with a jump back to 3.5 s whenever 5 s is passed,
// as a maker's repeat of a stretch does: how long open took and the longest time the position stood
// still, read every 5 ms.
void measureSlides(benchmark::State &state, bool shown) {
    if (media().slides.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the slides");
    PlayerWindow playing(media().song, shown);
    QtMediaPlayer *player = playing.player;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        player->open(media().slides);
        state.counters["open_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        double last = player->position();
        QElapsedTimer still;
        still.start();
        double longest = 0;
        clock.restart();
        while (clock.elapsed() < 12000) {
            runFor(5);
            const double now = player->position();
            if (now != last) {
                longest = std::max(longest, static_cast<double>(still.nsecsElapsed()) / 1e6);
                still.restart();
                last = now;
            }
            if (now > 5.0)
                player->setPosition(3.5);
        }
        state.counters["longest_still_ms"] = longest;
    }
}

void SlidesShown(benchmark::State &state) {
    measureSlides(state, true);
}
BENCHMARK(SlidesShown)->Iterations(1)->Unit(benchmark::kSecond);

void SlidesHidden(benchmark::State &state) {
    measureSlides(state, false);
}
BENCHMARK(SlidesHidden)->Iterations(1)->Unit(benchmark::kSecond);

// LRC Maker Mode 2 with the 720p video, whose player shows no picture: a stretch of 1.5 s marked
// with Line Start and Line End, then repeated for thirty seconds while the line would be typed. The
// clock of the window is read every 5 ms: the longest time it stood still, and the time from one
// repeat to the next.
void DictationRepeatsAStretch(benchmark::State &state) {
    if (media().video.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the video");
    BenchProgram program;
    auto &step1 = program.show<FrmLrcMake_1>();
    step1.TxtFile.setText(media().video);
    step1.CmdNext.click();
    auto *step2 = program.find<FrmLrcMake_2>();
    auto *window = QtBackend::windowOf(step2);
    auto *clock = testing::widgetAs<QLabel>(step2->LblTime);
    window->findChild<QToolButton *>()->click();
    if (!runUntil([&] { return clock->text() >= "00:05.00"; }, 10000))
        return state.SkipWithError("the clock did not reach 5 s");
    step2->CmdStart.click();
    runFor(1500);
    step2->CmdEnd.click();
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        QElapsedTimer still;
        still.start();
        QElapsedTimer repeat;
        repeat.start();
        QString shown = clock->text();
        double longest = 0;
        std::vector<double> repeats;
        while (since.elapsed() < 30000) {
            runFor(5);
            const QString now = clock->text();
            if (now == shown)
                continue;
            longest = std::max(longest, static_cast<double>(still.nsecsElapsed()) / 1e6);
            still.restart();
            if (now < shown) {
                repeats.push_back(static_cast<double>(repeat.nsecsElapsed()) / 1e6);
                repeat.restart();
            }
            shown = now;
        }
        if (repeats.size() < 2)
            return state.SkipWithError("the stretch was not repeated");
        // The first repeat was timed from the start of the measure, not from a repeat.
        repeats.erase(repeats.begin());
        state.counters["longest_still_ms"] = longest;
        std::sort(repeats.begin(), repeats.end());
        state.counters["repeat_median_ms"] = repeats[repeats.size() / 2];
        state.counters["repeat_max_ms"] = repeats.back();
        // The stretch as marked, from the clock texts (minutes:seconds.hundredths).
        const auto ms = [](const std::string &text) {
            return std::stoi(text.substr(0, 2)) * 60000 + std::stoi(text.substr(3, 2)) * 1000 +
                   std::stoi(text.substr(6, 2)) * 10;
        };
        state.counters["stretch_ms"] = ms(step2->TxtEnd.text()) - ms(step2->TxtStart.text());
    }
}
BENCHMARK(DictationRepeatsAStretch)->Iterations(1)->Unit(benchmark::kSecond);

// A click on a button beside a 720p video that plays, every 100 ms: the time from the click until
// the button has answered it.
void ClickWhileVideoPlays(benchmark::State &state) {
    if (media().video.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the video");
    PlayerWindow playing(media().video, true);
    playing.window.resize(640, 460);
    auto *button = new QPushButton("Next", &playing.window);
    button->setGeometry(0, 410, 100, 40);
    button->show();
    runFor(500);
    QElapsedTimer clock;
    std::vector<double> times;
    QObject::connect(button, &QPushButton::clicked,
                     [&] { times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6); });
    for (auto _ : state) {
        for (int click = 0; click < 50; ++click) {
            const QPointF at(50, 20);
            clock.start();
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, at,
                                                                Qt::LeftButton, Qt::LeftButton,
                                                                Qt::NoModifier));
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, at,
                                                                Qt::LeftButton, Qt::NoButton,
                                                                Qt::NoModifier));
            runFor(100);
        }
    }
    if (times.empty())
        return state.SkipWithError("the button was never clicked");
    state.counters["clicks"] = static_cast<double>(times.size());
    reportSpread(state, times);
}
BENCHMARK(ClickWhileVideoPlays)->Iterations(1)->Unit(benchmark::kSecond);

// The share of one core that the whole program takes over five seconds of playback.
void measureProcessor(benchmark::State &state, const std::string &file, bool shown) {
    if (file.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the media");
    PlayerWindow playing(file, shown);
    runFor(1000);
    for (auto _ : state) {
        const double from = processSeconds();
        QElapsedTimer clock;
        clock.start();
        runFor(5000);
        const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.counters["core_percent"] = (processSeconds() - from) / wall * 100.0;
    }
}

void PlayingSong(benchmark::State &state) {
    measureProcessor(state, media().song, false);
}
BENCHMARK(PlayingSong)->Iterations(1)->Unit(benchmark::kSecond);

void PlayingVideo720p(benchmark::State &state) {
    measureProcessor(state, media().video, true);
}
BENCHMARK(PlayingVideo720p)->Iterations(1)->Unit(benchmark::kSecond);

// A window with the video playing for two seconds, then closed; the resident memory after each of
// four rounds.
void VideoWindowOpenedAndClosed(benchmark::State &state) {
    if (media().video.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the video");
    for (auto _ : state) {
        for (int round = 1; round <= state.range(0); ++round) {
            auto playing = std::make_unique<PlayerWindow>(media().video, true);
            runFor(2000);
            playing->player->release();
            playing.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            runFor(300);
            state.counters["round" + std::to_string(round) + "_MB"] = residentMegabytes();
        }
    }
}
BENCHMARK(VideoWindowOpenedAndClosed)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace sorvanta

#include "qt_bench_main.h"
