// Peak memory and time of whole conversions, as the single-file and the batch window run them, of
// an LRC file whose one line carries 4999 time tags in front of a long text: the reader makes an
// entry per tag, so the output is thousands of times the input. Each conversion runs in a process
// of its own, whose peak resident memory (getrusage) is reported beside the bound it has to keep,
// three times the input and 40 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert/conversion.h"
#include "convert/target_types.h"
#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

constexpr int Tags = 4999;
constexpr double MB = 1024.0 * 1024.0;

// The folder of this run's files, removed with them when the program ends.
const fs::path &folder() {
    static const struct Folder {
        fs::path path =
            fs::temp_directory_path() / ("sorvanta-bench-memory-" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } dir;
    return dir.path;
}

// One lyric line: Tags time tags 0.37 s apart, then `textBytes` of words.
fs::path writeSource(std::size_t textBytes) {
    std::string line;
    for (int i = 0; i < Tags; ++i) {
        const int cs = i * 37;
        line += "[" + padded(cs / 6000, 2) + ":" + padded(cs / 100 % 60, 2) + "." +
                padded(cs % 100, 2) + "]";
    }
    const std::string words = "sing along softly while the night goes on ";
    for (std::size_t n = 0; n < textBytes; n += words.size())
        line.append(words, 0, std::min(words.size(), textBytes - n));
    const fs::path path = folder() / ("tags-" + std::to_string(textBytes) + ".lrc");
    std::ofstream(path, std::ios::binary) << "[ti:Long line]\r\n" << line << "\r\n";
    return path;
}

// Converts in a child process; the child's peak resident memory in bytes, or -1 when the
// conversion failed.
long long convertInChild(const fs::path &source, int targetType, const fs::path &target) {
    const pid_t child = ::fork();
    if (child == 0) {
        Engine engine(EngineKind::SingleFile);
        engine.LastLineMs = 5000;
        engine.FrameRate = 25;
        engine.ProgramFolder = folder();
        const ConversionResult result = convert(engine, source, targetType, target);
        std::_Exit(result == ConversionResult::Converted ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void ConvertLongTagLine(benchmark::State &state, std::size_t textBytes, int targetType) {
    const fs::path source = writeSource(textBytes);
    const fs::path target = folder() / ("target." + std::string(TargetTypes[targetType].ext));
    const double input = static_cast<double>(fs::file_size(source));
    double peak = 0;
    double output = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long long childPeak = convertInChild(source, targetType, target);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (childPeak < 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
        peak = std::max(peak, static_cast<double>(childPeak));
        output = static_cast<double>(fs::file_size(target));
        fs::remove(target);
    }
    state.counters["input_MB"] = input / MB;
    state.counters["output_MB"] = output / MB;
    state.counters["peak_MB"] = peak / MB;
    state.counters["bound_MB"] = 3 * input / MB + 40;
}

// The two files of the report: 200 KB and 1 MB of text behind 4999 tags, into SRT. A few
// iterations only: the larger writes some 5 GB each time.
BENCHMARK_CAPTURE(ConvertLongTagLine, text_200KB_to_SRT, 200 * 1024, TargetSrt)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ConvertLongTagLine, text_1MB_to_SRT, 1024 * 1024, TargetSrt)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// Every target type from a line of 20 KB, whose outputs of some 100 MB each show that no writer
// gathers its file.
const int everyTarget = [] {
    for (int type = 0; type < TargetTypeCount; ++type) {
        std::string name =
            "ConvertLongTagLine/text_20KB_to_" + std::string(TargetTypes[type].caption);
        std::replace(name.begin(), name.end(), ' ', '_');
        benchmark::RegisterBenchmark(
            name.c_str(),
            [type](benchmark::State &state) { ConvertLongTagLine(state, 20 * 1024, type); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return 0;
}();

} // namespace
} // namespace sorvanta
