// One whole conversion (read, offset, clean-up, write) of a 5000-entry file for every pair of a
// reader and a writer, and the LRC read alone with its sort. Add a format to the tables below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/engine.h"
#include "engine/numbers.h"

namespace sorvanta {
namespace {

constexpr int Entries = 5000;

std::string lyric(int i) {
    return "Line " + std::to_string(i) + " of a song that goes on and on";
}

std::string lrcTag(int centiseconds) {
    return "[" + padded(centiseconds / 6000, 2) + ":" + padded(centiseconds / 100 % 60, 2) + "." +
           padded(centiseconds % 100, 2) + "]";
}

enum class Order { Sorted, Reversed, Shuffled };

// Tags in order, in reverse order or shuffled (the same shuffle every run), which the sort has to
// put in order.
std::string generateLrc(Order order) {
    std::vector<int> lines(Entries);
    for (int n = 0; n < Entries; ++n)
        lines[n] = n;
    if (order == Order::Reversed)
        std::reverse(lines.begin(), lines.end());
    if (order == Order::Shuffled)
        std::shuffle(lines.begin(), lines.end(), std::mt19937(15));
    std::string out = "[ti:Title]\r\n[ar:Artist]\r\n[al:Album]\r\n[by:Editor]\r\n[offset:+250]\r\n";
    for (const int i : lines)
        out += lrcTag(i * 237) + lyric(i) + "\r\n";
    return out;
}

std::string srtTime(int ms) {
    return padded(ms / 3600000, 2) + ":" + padded(ms / 60000 % 60, 2) + ":" +
           padded(ms / 1000 % 60, 2) + "," + padded(ms % 1000, 3);
}

std::string generateSrt() {
    std::string out;
    for (int i = 1; i <= Entries; ++i)
        out += std::to_string(i) + "\r\n" + srtTime(i * 2370) + " --> " + srtTime(i * 2370 + 2000) +
               "\r\n" + lyric(i) + "\r\nand its second line\r\n\r\n";
    return out;
}

struct Source {
    const char *name;
    void (Engine::*read)(const std::filesystem::path &);
    std::string content;
};

struct Target {
    const char *name;
    std::function<void(Engine &, const std::filesystem::path &)> write;
};

// The folder of this run's files, removed with them when the program ends. It lies in /dev/shm, a
// filesystem in memory, where there is one: these benchmarks measure the conversion, and a save
// syncs its file before the rename, which on a disk would put the disk's time in every figure
// (bench/batch_convert.cpp measures that on the disk). Elsewhere, in the temporary folder.
const std::filesystem::path &folder() {
    static const struct Folder {
        std::filesystem::path path = [] {
            std::error_code error;
            const std::filesystem::path shm = "/dev/shm";
            return (std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
                        ? shm
                        : std::filesystem::temp_directory_path()) /
                   ("sorvanta-bench-" + std::to_string(::getpid()));
        }();
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } dir;
    return dir.path;
}

std::filesystem::path put(const std::string &name, const std::string &content) {
    const auto path = folder() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The SRT source's table as the SMI writer writes it in the layout asked.
std::string generateSmi(SmiLayout layout) {
    Engine engine;
    engine.readSRT(put("smi-from.srt", generateSrt()));
    const auto path = folder() / "generated.smi";
    engine.writeSMI(path, layout);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Engine &engineFor(benchmark::State &state) {
    static Engine engine;
    engine.LastLineMs = 5000;
    engine.FrameRate = 25;
    engine.KeepHeader = true;
    engine.KeepOffset = true;
    engine.ProgramFolder = folder();
    engine.ErrHandler = [&state] { state.SkipWithError("the engine reported a failure"); };
    return engine;
}

void convert(benchmark::State &state, const Source &source, const Target &target) {
    Engine &engine = engineFor(state);
    const auto in = put(std::string("source.") + source.name, source.content);
    const auto out = folder() / (std::string("target.") + target.name);
    for (auto _ : state) {
        engine.clear();
        (engine.*source.read)(in);
        if (engine.KeepOffset)
            engine.doOffset(engine.Offset);
        engine.check10();
        target.write(engine, out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.content.size()));
}

void readOnly(benchmark::State &state, const Source &source) {
    Engine &engine = engineFor(state);
    const auto in = put(std::string("read.") + source.name, source.content);
    for (auto _ : state) {
        engine.clear();
        (engine.*source.read)(in);
    }
}

// A whole conversion whose target is a new file each time (in the folder of the run, in memory):
// the file written before is removed outside the timing.
void newFileInMemory(benchmark::State &state, const Source &source, const Target &target) {
    Engine &engine = engineFor(state);
    const auto in = put(std::string("memory.") + source.name, source.content);
    std::error_code error;
    const auto out = folder() / (std::string("new.") + target.name);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(out, error);
        state.ResumeTiming();
        engine.clear();
        (engine.*source.read)(in);
        if (engine.KeepOffset)
            engine.doOffset(engine.Offset);
        engine.check10();
        target.write(engine, out);
    }
}

// The writer alone, from a table read once.
void writeOnly(benchmark::State &state, const Source &source, const Target &target) {
    Engine &engine = engineFor(state);
    engine.clear();
    (engine.*source.read)(put(std::string("write.") + source.name, source.content));
    const auto out = folder() / (std::string("written.") + target.name);
    for (auto _ : state)
        target.write(engine, out);
}

const int registered = [] {
    static const Source sources[] = {
        {"LRC", &Engine::readLRC, generateLrc(Order::Sorted)},
        {"SRT", &Engine::readSRT, generateSrt()},
        {"SMIsingle", &Engine::readSMI, generateSmi(SmiLayout::SingleLine)},
        {"SMIdual", &Engine::readSMI, generateSmi(SmiLayout::DualLine)},
    };
    static const Target targets[] = {
        {"LRC", &Engine::writeLRC},
        {"SRT", &Engine::writeSRT},
        {"SRTframe", &Engine::writeSRTframe},
        {"TXT", &Engine::writeTXT},
        {"SSA", &Engine::writeSSA},
        {"KSC", &Engine::writeKSC},
        {"SNC", &Engine::writeSNC},
        {"KRC", &Engine::writeKRC},
        {"QLY", &Engine::writeQLY},
        {"SMIsingle",
         [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, SmiLayout::SingleLine); }},
        {"SMIdual",
         [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, SmiLayout::DualLine); }},
    };
    const auto add = [](const std::string &name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
    };
    for (const Source &s : sources)
        for (const Target &t : targets)
            add(std::string("Convert/") + s.name + "_to_" + t.name,
                [&s, &t](benchmark::State &state) { convert(state, s, t); });
    for (const Source &s : sources)
        add(std::string("Read/") + s.name, [&s](benchmark::State &state) { readOnly(state, s); });
    // The SRT source's table written by each writer.
    for (const Target &t : targets)
        add(std::string("Write/") + t.name,
            [&t](benchmark::State &state) { writeOnly(state, sources[1], t); });
    static const Source reversedLrc{"LRC", &Engine::readLRC, generateLrc(Order::Reversed)};
    add("Read/LRC_reversed", [](benchmark::State &state) { readOnly(state, reversedLrc); });
    static const Source shuffledLrc{"LRC", &Engine::readLRC, generateLrc(Order::Shuffled)};
    add("Read/LRC_shuffled", [](benchmark::State &state) { readOnly(state, shuffledLrc); });
    // One SRT to SSA conversion into a new file in memory, so that the disk's own cost stays out.
    static const Target ssa{"SSA", &Engine::writeSSA};
    add("Convert/SRT_to_SSA_new_file_in_memory",
        [](benchmark::State &state) { newFileInMemory(state, sources[1], ssa); });
    // Lines that end in LF alone, as Linux tools write them.
    static const Source lfSrt{"SRT", &Engine::readSRT, [] {
                                  std::string s = generateSrt();
                                  std::erase(s, '\r');
                                  return s;
                              }()};
    add("Read/SRT_lf", [](benchmark::State &state) { readOnly(state, lfSrt); });
    return 0;
}();

} // namespace
} // namespace sorvanta
