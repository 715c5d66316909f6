// The player on the Qt backend, with real media made at start: how soon the position moves on
// after a jump back while playing, the processor that playing a song and a 720p video takes, and
// the memory of a video window opened and closed four times. Off screen, the video is drawn by
// the software renderer, as it is under an X server without a graphics card.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "platform/qt/media_player.h"
#include "support/gst_media.h"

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
        video = make("hd.webm",
                     "videotestsrc num-buffers=900 pattern=ball ! "
                     "video/x-raw,width=1280,height=720,framerate=30/1 ! "
                     "vp8enc deadline=1 target-bitrate=2000000 ! webmmux name=mux ! "
                     "filesink location=@ audiotestsrc num-buffers=1300 samplesperbuffer=1024 ! "
                     "audio/x-raw,rate=44100,channels=2 ! audioconvert ! vorbisenc ! mux.");
    }
    std::string song;
    std::string video;

private:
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

// From a jump back of two seconds while playing until the position reads past the place jumped
// to; one jump every 300 ms, as a user rewinds again and again.
void PositionMovesAfterSeek(benchmark::State &state) {
    if (media().song.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the song");
    QtMediaPlayer player;
    player.open(media().song);
    player.setPosition(10.0);
    runFor(500);
    for (auto _ : state) {
        const double back = player.position() - 2.0;
        QElapsedTimer clock;
        clock.start();
        player.setPosition(back);
        if (!runUntil([&] { return player.position() > back + 0.001; }, 5000))
            return state.SkipWithError("the position stood still for five seconds");
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        runFor(300);
    }
}
BENCHMARK(PositionMovesAfterSeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The share of one core that the whole program takes over five seconds of playback.
void measureProcessor(benchmark::State &state, const std::string &file, bool shown) {
    if (file.empty())
        return state.SkipWithError("gst-launch-1.0 could not make the media");
    QWidget window;
    window.resize(640, 400);
    auto *player = new QtMediaPlayer(&window);
    player->setGeometry(0, 0, 640, 400);
    if (shown)
        window.show();
    player->open(file);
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
            auto window = std::make_unique<QWidget>();
            window->resize(640, 400);
            auto *player = new QtMediaPlayer(window.get());
            player->setGeometry(0, 0, 640, 400);
            window->show();
            player->open(media().video);
            runFor(2000);
            player->release();
            window.reset();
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
