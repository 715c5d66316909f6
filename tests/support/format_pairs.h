// Each reader of the engine with a writer of its format, as the fuzz targets and the round-trip
// tests take them: SRT once with milliseconds and once with frames, SMI once per layout.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/engine.h"

namespace sorvanta::testing {

// Pairs a reader, called as (engine.*read)(path), with a writer taking the engine and the path.
// The writer is a plain function pointer, so the captureless lambdas in the table convert to it
// and the table can stay constexpr.
struct FormatPair {
    // Key for formatPair. Names are unique, but extensions repeat: srt and srt_frames share .srt,
    // and both SMI layouts share .smi.
    std::string_view name;
    std::string_view extension;
    void (Engine::*read)(const std::filesystem::path &);
    void (*write)(Engine &, const std::filesystem::path &);
    // The failure messages of the reader and the writer (of the single-file instance).
    std::string_view readFailure;
    std::string_view writeFailure;
};

// SRT and SMI appear twice each, with the same reader and messages; only the writer differs, by
// frames versus milliseconds or by SMI layout.
inline constexpr FormatPair FormatPairs[] = {
    {"lrc", ".lrc", &Engine::readLRC,
     [](Engine &e, const std::filesystem::path &p) { e.writeLRC(p); },
     "Unsupported Source LRC File!", "Error writing LRC File!"},
    {"srt", ".srt", &Engine::readSRT,
     [](Engine &e, const std::filesystem::path &p) { e.writeSRT(p); },
     "Unsupported Source SRT File!", "Error writing SRT File!"},
    {"srt_frames", ".srt", &Engine::readSRT,
     [](Engine &e, const std::filesystem::path &p) { e.writeSRTframe(p); },
     "Unsupported Source SRT File!", "Error writing SRT File!"},
    {"ssa", ".ssa", &Engine::readSSA,
     [](Engine &e, const std::filesystem::path &p) { e.writeSSA(p); },
     "Unsupported Source SSA File!", "Error writing SSA File!"},
    {"ksc", ".ksc", &Engine::readKSC,
     [](Engine &e, const std::filesystem::path &p) { e.writeKSC(p); },
     "Unsupported Source KSC File!", "Error writing KSC File!"},
    {"smi_single", ".smi", &Engine::readSMI,
     [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, SmiLayout::SingleLine); },
     "Unsupported Source SMI File!", "Error writing SMI File!"},
    {"smi_dual", ".smi", &Engine::readSMI,
     [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, SmiLayout::DualLine); },
     "Unsupported Source SMI File!", "Error writing SMI File!"},
    {"snc", ".snc", &Engine::readSNC,
     [](Engine &e, const std::filesystem::path &p) { e.writeSNC(p); },
     "Unsupported Source SNC File!", "Error writing SNC File!"},
    {"krc", ".krc", &Engine::readKRC,
     [](Engine &e, const std::filesystem::path &p) { e.writeKRC(p); },
     "Unsupported Source KRC File!", "Error writing KRC File!"},
    {"qly", ".qly", &Engine::readQLY,
     [](Engine &e, const std::filesystem::path &p) { e.writeQLY(p); },
     "Unsupported Source QLY File!", "Error writing QLY File!"},
};

// Linear search by name. An unknown name prints to stderr and aborts the whole run, so a
// misspelled name cannot quietly pick another format.
inline const FormatPair &formatPair(std::string_view name) {
    for (const FormatPair &f : FormatPairs)
        if (f.name == name)
            return f;
    // %.*s with an explicit length, because a string_view need not end in a null character.
    std::fprintf(stderr, "no format pair named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

} // namespace sorvanta::testing
