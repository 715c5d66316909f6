// Peak memory and time of whole conversions, as the single-file and the batch window run them: of
// an LRC file whose one line carries 4999 time tags in front of a long text (the reader makes an
// entry per tag, so the output is thousands of times the input), and of SRT and SMI files of
// 100 MB in a UTF-8 locale and in a Chinese locale of GBK, whose files are decoded on reading and
// encoded on writing. Each conversion runs in a process of its own, whose peak resident memory
// (getrusage) is reported beside the bound it has to keep, three times the input and 40 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert/conversion.h"
#include "convert/target_types.h"
#include "engine/engine.h"
#include "engine/numbers.h"
#include "engine/text.h"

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

// A locale for a child's conversion: its name, the folder it was made in (LOCPATH) if any, and
// whether its character set is UTF-8. No name: the process's own.
struct Locale {
    std::string name;
    fs::path folder;
    bool utf8 = true;
};

// Chinese in GBK, as a user in mainland China may run the program: made into the run's folder
// from the system's locale sources (Debian's package locales), so that no locale that only some
// machines have is needed; nullopt when it cannot be made.
const std::optional<Locale> &gbk() {
    static const std::optional<Locale> made = []() -> std::optional<Locale> {
        const fs::path dir = folder() / "locale";
        fs::create_directories(dir);
        // localedef exits with 1 after mere warnings about the sources, the locale made all the
        // same; whether it can be had is seen by its files.
        const std::string command =
            "localedef -i zh_CN -f GBK '" + (dir / "zh_CN.GBK").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (!fs::exists(dir / "zh_CN.GBK" / "LC_CTYPE"))
            return std::nullopt;
        return Locale{"zh_CN.GBK", dir, false};
    }();
    return made;
}

// Converts in a child process, in the locale given; the child's peak resident memory in bytes, or
// -1 when the conversion failed or the locale could not be had.
long long convertInChild(const fs::path &source, int targetType, const fs::path &target,
                         const Locale &locale = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The engine takes its character set from the locale when it is made.
        if (!locale.name.empty()) {
            if (!locale.folder.empty())
                ::setenv("LOCPATH", locale.folder.c_str(), 1);
            ::setenv("LC_ALL", locale.name.c_str(), 1);
        }
        Engine engine(EngineKind::SingleFile);
        if (!locale.name.empty() && engine.Charset.passesThrough() != locale.utf8)
            std::_Exit(1);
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

// Blocks of an SRT file of about `bytes` in the character set: the table's 5000 entries, each a
// subtitle of many lines of Chinese and a few Latin letters.
fs::path writeLongSrt(const std::string &name, const Codec &codec, std::size_t bytes) {
    constexpr int Blocks = 5000;
    const auto encoded = [&](const std::string &text) { return *codec.encode(text); };
    // 歌词在夜里轻轻唱，(the lyrics sung softly in the night,)
    const std::string words = "\xe6\xad\x8c\xe8\xaf\x8d\xe5\x9c\xa8\xe5\xa4\x9c\xe9\x87\x8c"
                              "\xe8\xbd\xbb\xe8\xbd\xbb\xe5\x94\xb1\xef\xbc\x8c";
    const std::string line = encoded(words + words + words + words + "la la la") + "\r\n";
    const std::size_t linesPerBlock = std::max<std::size_t>(1, bytes / Blocks / line.size());
    const fs::path path = folder() / name;
    std::ofstream out(path, std::ios::binary);
    const auto time = [](int ms) {
        return padded(ms / 3600000, 2) + ":" + padded(ms / 60000 % 60, 2) + ":" +
               padded(ms / 1000 % 60, 2) + "," + padded(ms % 1000, 3);
    };
    for (int i = 1; i <= Blocks; ++i) {
        out << i << "\r\n" << time(i * 2370) << " --> " << time(i * 2370 + 2000) << "\r\n";
        for (std::size_t n = 0; n < linesPerBlock; ++n)
            out << line;
        out << "\r\n";
    }
    return path;
}

// A 100 MB SRT, or the SMI file that the program makes of it, into SSA (the SRT) or SRT (the
// SMI), in a UTF-8 locale or in the Chinese one of GBK.
void ConvertLongFile(benchmark::State &state, bool inGbk, bool smi) {
    const std::optional<Locale> locale = inGbk ? gbk() : Locale{"C.UTF-8"};
    if (!locale) {
        state.SkipWithError("the locale zh_CN.GBK could not be made (localedef, package locales)");
        return;
    }
    const std::string charset = inGbk ? "GBK" : "UTF-8";
    fs::path source =
        writeLongSrt("long-" + charset + ".srt", Codec(charset), std::size_t{100} << 20);
    if (smi) {
        const fs::path made = folder() / ("long-" + charset + ".smi");
        const bool ok = convertInChild(source, TargetSmiSingle, made, *locale) >= 0;
        fs::remove(source);
        source = made;
        if (!ok) {
            state.SkipWithError("the SMI source could not be made");
            return;
        }
    }
    const int targetType = smi ? TargetSrt : TargetSsa;
    const fs::path target = folder() / ("target." + std::string(TargetTypes[targetType].ext));
    const double input = static_cast<double>(fs::file_size(source));
    double peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long long childPeak = convertInChild(source, targetType, target, *locale);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (childPeak < 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
        peak = std::max(peak, static_cast<double>(childPeak));
        fs::remove(target);
    }
    fs::remove(source);
    state.counters["input_MB"] = input / MB;
    state.counters["peak_MB"] = peak / MB;
    state.counters["bound_MB"] = 3 * input / MB + 40;
}

BENCHMARK_CAPTURE(ConvertLongFile, SRT_100MB_UTF8_to_SSA, false, false)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ConvertLongFile, SMI_100MB_UTF8_to_SRT, false, true)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ConvertLongFile, SRT_100MB_GBK_to_SSA, true, false)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ConvertLongFile, SMI_100MB_GBK_to_SRT, true, true)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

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
