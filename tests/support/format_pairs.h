// Each reader of the engine with a writer of its format, as the fuzz targets and the round-trip
// tests take them: SRT once with milliseconds and once with frames, SMI once per layout.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/engine.h"

namespace sorvanta::testing {

struct FormatPair {
    std::string_view name;
    Format format;
    std::string_view extension;
    void (Engine::*read)(const std::filesystem::path &);
    void (*write)(Engine &, const std::filesystem::path &);
};

inline constexpr FormatPair FormatPairs[] = {
    {"lrc", Format::LRC, ".lrc", &Engine::readLRC,
     [](Engine &e, const std::filesystem::path &p) { e.writeLRC(p); }},
    {"srt", Format::SRT, ".srt", &Engine::readSRT,
     [](Engine &e, const std::filesystem::path &p) { e.writeSRT(p); }},
    {"srt_frames", Format::SRT, ".srt", &Engine::readSRT,
     [](Engine &e, const std::filesystem::path &p) { e.writeSRTframe(p); }},
    {"ssa", Format::SSA, ".ssa", &Engine::readSSA,
     [](Engine &e, const std::filesystem::path &p) { e.writeSSA(p); }},
    {"ksc", Format::KSC, ".ksc", &Engine::readKSC,
     [](Engine &e, const std::filesystem::path &p) { e.writeKSC(p); }},
    {"smi_single", Format::SMI, ".smi", &Engine::readSMI,
     [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, 1); }},
    {"smi_dual", Format::SMI, ".smi", &Engine::readSMI,
     [](Engine &e, const std::filesystem::path &p) { e.writeSMI(p, 2); }},
    {"snc", Format::SNC, ".snc", &Engine::readSNC,
     [](Engine &e, const std::filesystem::path &p) { e.writeSNC(p); }},
    {"krc", Format::KRC, ".krc", &Engine::readKRC,
     [](Engine &e, const std::filesystem::path &p) { e.writeKRC(p); }},
    {"qly", Format::QLY, ".qly", &Engine::readQLY,
     [](Engine &e, const std::filesystem::path &p) { e.writeQLY(p); }},
};

inline const FormatPair &formatPair(std::string_view name) {
    for (const FormatPair &f : FormatPairs)
        if (f.name == name)
            return f;
    std::fprintf(stderr, "no format pair named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

} // namespace sorvanta::testing
