/*
 * Writes a small WAV file: a RIFF header with a fmt chunk and a data chunk, then a 440 Hz sine
 * tone as 16-bit mono samples at 8000 Hz.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>

namespace sorvanta::testing {

// A mono 16-bit PCM tone of the given length, for the players to open.
inline void writeWav(const std::string &path, double seconds) {
    const std::uint32_t rate = 8000;
    // Truncates toward zero. For example, 1.5 seconds gives 12000 samples, which makes 24000 data
    // bytes and a RIFF size of 24036.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Byte rate is rate times 2 bytes per frame (one channel, 16 bits), and the block align below
    // is that same 2.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // An amplitude of 3000 stays well inside the int16 range, so the cast never overflows.
        const auto s =
            static_cast<std::int16_t>(3000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
        out.write(reinterpret_cast<const char *>(&s), 2);
    }
}

} // namespace sorvanta::testing
