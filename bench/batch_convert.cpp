// A batch run of 1000 LRC files of 50 entries each into SRT, through the batch window on the
// headless backend: the list, the checks, every conversion, the progress and the event pass after
// each file, up to the final message.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/frm_batch_con.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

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

void BatchRun(benchmark::State &state) {
    HeadlessApp app;
    app.setFailureHandler(
        [&](const std::string &failure) { state.SkipWithError(failure.c_str()); });
    std::ofstream(app.folder() / "help.chm") << "help";
    const fs::path sources = app.folder() / "sources";
    fs::create_directory(sources);
    std::vector<std::string> files;
    for (int i = 0; i < Files; ++i) {
        files.push_back((sources / ("song" + std::to_string(i) + ".lrc")).string());
        std::ofstream(files.back(), std::ios::binary) << lrc(i);
    }
    const fs::path out = app.folder() / "out";

    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directory(out);
        FrmBatchCon &w = app.show<FrmBatchCon>();
        w.ListIn.dropFiles(files);
        w.LblType[TargetSrt].click();
        w.TxtSavePath.setText(out.string() + "/");
        app.expectMessage(std::to_string(Files) + " file(s) converted successfully!",
                          Icon::Information);
        state.ResumeTiming();
        w.CmdStart.click();
    }
    app.verify();
    state.SetItemsProcessed(state.iterations() * Files);
}
BENCHMARK(BatchRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace sorvanta
