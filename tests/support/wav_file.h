#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>

namespace sorvanta::testing {

// A mono 16-bit PCM tone of the given length, for tests that play real media.
inline void writeWav(const std::string &path, double seconds) {
    const std::uint32_t rate = 8000;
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
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const auto s =
            static_cast<std::int16_t>(3000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
        out.write(reinterpret_cast<const char *>(&s), 2);
    }
}

// A video of one colour and no sound, in the YUV4MPEG2 form every player reads: frames at 25 per
// second of the given luma and chroma (4:2:0).
struct YCbCr {
    std::uint8_t y, cb, cr;
};

inline void writeSolidVideo(const std::string &path, int width, int height, int frames,
                            YCbCr colour) {
    std::ofstream out(path, std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
    const std::string luma(static_cast<size_t>(width * height), static_cast<char>(colour.y));
    const auto quarter = static_cast<size_t>((width / 2) * (height / 2));
    const std::string cb(quarter, static_cast<char>(colour.cb));
    const std::string cr(quarter, static_cast<char>(colour.cr));
    for (int i = 0; i < frames; ++i)
        out << "FRAME\n" << luma << cb << cr;
}

} // namespace sorvanta::testing
