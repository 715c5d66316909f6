// Batch runs through the batch window on the headless backend: the list, the checks, every
// conversion, the progress and the event pass after each file, up to the final message. A run of
// 1000 LRC files of 50 entries each into SRT; a run of 500 small ones into a folder that holds
// other files already, and one save beside many files, whose cost must not grow with the folder;
// and the syncs of a run's new files, each before its rename or all at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <string>
#include <sys/vfs.h>
#include <vector>

#include "convert/frm_batch_con.h"
#include "engine/save.h"
#include "engine/text.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

std::string lrc(int file, int entries) {
    std::string out = "[ti:Song " + std::to_string(file) + "]\r\n[ar:Singer]\r\n";
    char tag[16];
    for (int i = 0; i < entries; ++i) {
        const int cs = i * 417;
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", cs / 6000, cs / 100 % 60, cs % 100);
        out += tag + std::string("Line ") + std::to_string(i) + " of the song, sung softly\r\n";
    }
    return out;
}

// The paths of `files` LRC files of `entries` entries each, written into the folder `sources`.
std::vector<std::string> lrcFiles(const fs::path &sources, int files, int entries) {
    fs::create_directory(sources);
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        paths.push_back((sources / ("song" + std::to_string(i) + ".lrc")).string());
        std::ofstream(paths.back(), std::ios::binary) << lrc(i, entries);
    }
    return paths;
}

// Fills the folder with `count` empty files of other names.
void fillFolder(const fs::path &folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder / ("other" + std::to_string(i) + ".txt"));
}

// Converts the files into SRT files in the folder `out`, which the run empties of its own outputs
// before each pass and the other files stay in.
void runBatch(benchmark::State &state, HeadlessApp &app, const std::vector<std::string> &files,
              const fs::path &out) {
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string &file : files)
            fs::remove(out / fs::path(file).filename().replace_extension(".srt"));
        FrmBatchCon &w = app.show<FrmBatchCon>();
        w.ListIn.dropFiles(files);
        w.LblType[TargetSrt].click();
        w.TxtSavePath.setText(out.string() + "/");
        app.expectMessage(std::to_string(files.size()) + " file(s) converted successfully!",
                          Icon::Information);
        state.ResumeTiming();
        w.CmdStart.click();
    }
    app.verify();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void prepare(benchmark::State &state, HeadlessApp &app) {
    app.setFailureHandler(
        [&](const std::string &failure) { state.SkipWithError(failure.c_str()); });
    std::ofstream(app.folder() / "help.chm") << "help";
}

void BatchRun(benchmark::State &state) {
    HeadlessApp app;
    prepare(state, app);
    const std::vector<std::string> files = lrcFiles(app.folder() / "sources", 1000, 50);
    const fs::path out = app.folder() / "out";
    fs::create_directory(out);
    runBatch(state, app, files, out);
}
BENCHMARK(BatchRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 LRC files of 5 entries into a folder that holds the argument's number of other files.
void BatchRunBesideFiles(benchmark::State &state) {
    HeadlessApp app;
    prepare(state, app);
    const std::vector<std::string> files = lrcFiles(app.folder() / "sources", 500, 5);
    const fs::path out = app.folder() / "out";
    fillFolder(out, static_cast<int>(state.range(0)));
    runBatch(state, app, files, out);
}
BENCHMARK(BatchRunBesideFiles)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1000 new small files saved into a folder, as a batch run saves them: each synced before its
// rename (argument 0), or with their syncs left for the end (1). Syncs cost nothing on a memory
// filesystem: the figures mean something where the temporary folder is on a disk.
void SaveNewFiles(benchmark::State &state) {
    HeadlessApp app;
    const fs::path folder = app.folder() / "out";
    fs::create_directory(folder);
    struct statfs fsInfo {};
    if (::statfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_type == TMPFS_MAGIC)
        state.SetLabel("in memory (tmpfs)");
    const bool deferred = state.range(0) == 1;
    const std::string text = lrc(0, 50);
    constexpr int Files = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directory(folder);
        state.ResumeTiming();
        DeferredSyncs run;
        for (int i = 0; i < Files; ++i) {
            TextFileWriter file(folder / ("song" + std::to_string(i) + ".srt"), Codec(),
                                deferred ? &run : nullptr);
            file.write(text);
            if (file.commit() != WriteResult::Ok)
                state.SkipWithError("the save failed");
        }
        if (!run.syncAll().empty())
            state.SkipWithError("a sync failed");
    }
    state.SetItemsProcessed(state.iterations() * Files);
}
BENCHMARK(SaveNewFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small file saved over its target in a folder that holds the argument's number of other files.
void SaveBesideFiles(benchmark::State &state) {
    HeadlessApp app;
    const fs::path folder = app.folder() / "out";
    fillFolder(folder, static_cast<int>(state.range(0)));
    const std::string text = lrc(0, 5);
    for (auto _ : state)
        if (writeTextFile(folder / "song.lrc", text, Codec()) != WriteResult::Ok)
            state.SkipWithError("the save failed");
}
BENCHMARK(SaveBesideFiles)->Arg(0)->Arg(200000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace sorvanta
