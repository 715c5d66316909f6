// Windows on the Qt backend, off screen: the start-up from the splash until the main window
// shows, and a batch run of 1000 files through the batch window. The windows paint and let events
// run as they do on a desktop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "convert/frm_batch_con.h"
#include "qt_bench_program.h"
#include "shell/frm_main.h"
#include "shell/frm_start.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

// Lets the events left run, deleted windows included, outside the timing.
void settle() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The wall time holds the splash's minimum time; the processor time shows whether the splash
// keeps the processor busy while it waits that time out.
void StartUpOffscreen(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<BenchProgram> program(std::in_place);
        state.ResumeTiming();
        program->form<FrmStart>();
        state.PauseTiming();
        if (!program->isLoaded<FrmMain>() || program->isLoaded<FrmStart>() ||
            !program->messages.empty())
            state.SkipWithError("the main window did not replace the splash silently");
        program.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int Files = 1000;
constexpr int Entries = 50;

std::string lrc(int file) {
    std::string out = "[ti:Song " + std::to_string(file) + "]\r\n[ar:Singer]\r\n";
    char tag[16];
    for (int i = 0; i < Entries; ++i) {
        const int cs = i * 417;
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", cs / 6000, cs / 100 % 60, cs % 100);
        out += tag + std::string("Line ") + std::to_string(i) + " of the song, sung softly\r\n";
    }
    return out;
}

// 1000 LRC files of 50 entries each into SRT: the list filled by a drop, Start pressed, through to
// the final message.
void BatchWindowOffscreen(benchmark::State &state) {
    BenchProgram program;
    const fs::path sources = program.folder() / "sources";
    fs::create_directory(sources);
    std::vector<std::string> files;
    for (int i = 0; i < Files; ++i) {
        files.push_back((sources / ("song" + std::to_string(i) + ".lrc")).string());
        std::ofstream(files.back(), std::ios::binary) << lrc(i);
    }
    const fs::path out = program.folder() / "out";
    const std::vector<std::string> success = {std::to_string(Files) +
                                              " file(s) converted successfully!"};

    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directory(out);
        FrmBatchCon &w = program.show<FrmBatchCon>();
        w.ListIn.dropFiles(files);
        w.LblType[TargetSrt].click();
        w.TxtSavePath.setText(out.string() + "/");
        program.messages.clear();
        settle();
        state.ResumeTiming();
        w.CmdStart.click();
        state.PauseTiming();
        if (program.messages != success)
            state.SkipWithError("the run did not end with its success message");
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Files);
}
BENCHMARK(BatchWindowOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace sorvanta

#include "qt_bench_main.h"
