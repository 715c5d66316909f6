// Each LRC tool and the lyrics display's loading, through their windows on the headless backend,
// on three large inputs: an LRC file of 5 MB (4998 lines of about 1 KB), one line of 5 MB, and 4999
// tags in front of one text of 1 MB (4998 for the lyrics display, the most it holds). Each reports
// the time of a run, and as `peak_MB` the peak resident set of a fresh process of this program
// that makes one run (`input_MB` is the size of the input).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "display/frm_lrc_show.h"
#include "lrctools/frm_lrc_adjust.h"
#include "lrctools/frm_lrc_divide.h"
#include "lrctools/frm_lrc_split.h"
#include "lrctools/frm_multi_lrc.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MB = 1 << 20;

// Set in the fresh process that measures the peak of one run: the file to write it into, and the
// folder of the inputs, which that process shares.
constexpr const char *PeakFileVariable = "SORVANTA_BENCH_PEAK_FILE";
constexpr const char *FolderVariable = "SORVANTA_BENCH_FOLDER";

// The folder of this run's files, removed with them when the program ends.
const fs::path &folder() {
    static const struct Folder {
        const char *shared = std::getenv(FolderVariable);
        fs::path path = shared ? fs::path(shared)
                               : fs::temp_directory_path() /
                                     ("sorvanta-lrc-bench-" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            if (!shared)
                fs::remove_all(path, ignored);
        }
    } made;
    return made.path;
}

std::string tag(int centiseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "[%02d:%02d.%02d]", centiseconds / 6000,
                  centiseconds / 100 % 60, centiseconds % 100);
    return text;
}

// Words with a character of three bytes now and then, as lyrics in several scripts have.
std::string lyricText(std::size_t bytes, unsigned seed) {
    static const char *words[] = {"love ",  "night ", "\xE6\xAD\x8C ",
                                  "river ", "la ",    "\xE5\xBF\x83 "};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < bytes)
        text += words[random() % 6];
    return text;
}

enum class Input { Lrc5MB, OneLine5MB, ManyTags1MB };

const char *nameOf(Input input) {
    switch (input) {
    case Input::Lrc5MB:
        return "Lrc5MB";
    case Input::OneLine5MB:
        return "OneLine5MB";
    case Input::ManyTags1MB:
        return "ManyTags1MB";
    }
    return "";
}

// The input file, made once; `tags` counts the tags of the many-tags input.
fs::path inputFile(Input input, int tags = 4999) {
    const fs::path path =
        folder() / (std::string(nameOf(input)) + "-" + std::to_string(tags) + ".lrc");
    if (fs::exists(path))
        return path;
    std::string content = "[ti:Title]\r\n[ar:Artist]\r\n";
    switch (input) {
    case Input::Lrc5MB: {
        std::vector<int> order(4998);
        for (int i = 0; i < 4998; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(30));
        for (const int i : order)
            content += tag(i * 37) + lyricText(1040, static_cast<unsigned>(i)) + "\r\n";
        break;
    }
    case Input::OneLine5MB:
        content += tag(100) + lyricText(5 * MB, 1) + "\r\n";
        break;
    case Input::ManyTags1MB:
        for (int i = 0; i < tags; ++i)
            content += tag(i * 11);
        content += lyricText(MB, 2) + "\r\n";
        break;
    }
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// One run of a tool on the input, writing into the output folder; false when it did not succeed.
using Run = std::function<bool(HeadlessApp &, const fs::path &input, const fs::path &out)>;

bool twoLinesToOne(HeadlessApp &app, const fs::path &input, const fs::path &out) {
    FrmLrcAdjust &w = app.show<FrmLrcAdjust>();
    w.Text1.setText(input.string());
    w.Text2.setText((out / "merged.lrc").string());
    w.CmdStart.click();
    return w.LblTip.text() == "Conversion completed.";
}

bool oneLineToTwo(HeadlessApp &app, const fs::path &input, const fs::path &out) {
    FrmLrcSplit &w = app.show<FrmLrcSplit>();
    w.Text1.setText(input.string());
    w.Text2.setText((out / "split.lrc").string());
    w.TxtLength.setText("15");
    w.CmdStart.click();
    return w.LblTip.text() == "Conversion Completed";
}

bool divide(HeadlessApp &app, const fs::path &input, const fs::path &out) {
    FrmLrcDivide &w = app.show<FrmLrcDivide>();
    w.Text1.setText(input.string());
    w.TxtSavePath.setText(out.string() + "/");
    w.TxtNamePrefix.setText("part");
    app.expectMessage("Division completed!", Icon::Information);
    w.CmdStart.click();
    return app.programEnded() && fs::exists(out / "part1.lrc");
}

bool combine(HeadlessApp &app, const fs::path &input, const fs::path &out) {
    FrmMultiLrc &w = app.show<FrmMultiLrc>();
    w.ListIn.addItem(input.string());
    w.TxtSavePath.setText((out / "all.txt").string());
    app.expectMessage("1 file(s) combined successfully!", Icon::Information);
    w.CmdStart.click();
    return !app.isLoaded<FrmMultiLrc>() && fs::exists(out / "all.txt");
}

bool lrcShow(HeadlessApp &app, const fs::path &input, const fs::path &) {
    FrmLrcShow &w = app.show<FrmLrcShow>();
    app.expectOpen(input.string());
    w.CmdOpenLrc.click();
    return w.CmdStart.enabled() && !w.Label3.text().empty();
}

// A fresh program in a folder of its own, as each run starts, and an empty output folder.
struct Program {
    explicit Program(const fs::path &out) {
        app.setFailureHandler([this](const std::string &message) { failure = message; });
        std::ofstream(app.folder() / "help.chm") << "help";
        fs::remove_all(out);
        fs::create_directories(out);
    }
    HeadlessApp app;
    std::string failure;
};

long statusKB(const char *field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// The peak resident set in MB of a fresh process of this program that makes one run of the
// benchmark; 0 when the run failed.
double peakOfOneRun(const std::string &benchmark) {
    const fs::path file = folder() / "peak";
    fs::remove(file);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(PeakFileVariable, file.c_str(), 1);
        ::setenv(FolderVariable, folder().c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const std::string filter = "--benchmark_filter=^" + benchmark + "(/|$)";
        ::execl("/proc/self/exe", "bench_lrc_tools", filter.c_str(), nullptr);
        ::_exit(127);
    }
    ::waitpid(child, nullptr, 0);
    long kb = 0;
    std::ifstream(file) >> kb;
    return kb / 1024.0;
}

void runTool(benchmark::State &state, const std::string &name, const Run &run, Input input,
             int tags) {
    const fs::path in = inputFile(input, tags);
    const fs::path out = folder() / "out";
    if (const char *peakFile = std::getenv(PeakFileVariable)) {
        bool ok;
        {
            Program program(out);
            ok = run(program.app, in, out) && program.failure.empty();
        }
        std::ofstream(peakFile) << (ok ? statusKB("VmHWM:") : 0);
        state.SkipWithError("measured the peak of one run");
        return;
    }
    const double peak = peakOfOneRun(name);
    if (peak == 0) {
        state.SkipWithError("the run did not succeed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            Program program(out);
            state.ResumeTiming();
            const bool ok = run(program.app, in, out);
            state.PauseTiming();
            if (!ok || !program.failure.empty()) {
                state.SkipWithError(program.failure.empty() ? "the run did not succeed"
                                                            : program.failure.c_str());
                break;
            }
        }
        fs::remove_all(out);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["input_MB"] = static_cast<double>(fs::file_size(in)) / MB;
}

const bool registered = [] {
    const std::pair<const char *, Run> tools[] = {
        {"TwoLinesToOne", twoLinesToOne},
        {"OneLineToTwo", oneLineToTwo},
        {"Divide", divide},
        {"Combine", combine},
        {"LrcShow", lrcShow},
    };
    for (const auto &[name, run] : tools)
        for (const Input input : {Input::Lrc5MB, Input::OneLine5MB, Input::ManyTags1MB}) {
            // The lyrics display holds two empty lines behind the last, so one tag fewer.
            const int tags = std::string(name) == "LrcShow" ? 4998 : 4999;
            const std::string benchmark = std::string("LrcTools/") + name + "/" + nameOf(input);
            benchmark::RegisterBenchmark(
                benchmark.c_str(),
                [=](benchmark::State &state) { runTool(state, benchmark, run, input, tags); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return true;
}();

} // namespace
} // namespace sorvanta
