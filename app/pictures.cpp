// Build step: draws the program's pictures and writes them as PNG files into the program's
// folder, where the windows find them by name.
#include "common/pictures.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using sorvanta::Picture;

// Returns the CRC-32 (the one PNG uses) of the bytes from `from` to the end. The 256-entry table
// is built once, on the first call.
std::uint32_t crc32(const std::string &bytes, std::size_t from) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBig32(std::string &out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift & 0xFF);
}

void chunk(std::string &png, const char *type, const std::string &data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, so the CRC covers only the type and the data, as PNG
    // requires.
    const std::size_t start = png.size();
    png += type;
    png += data;
    putBig32(png, crc32(png, start));
}

// A zlib stream of stored (uncompressed) blocks: the pictures are small, and this keeps the
// encoder to a few lines.
std::string zlibStored(const std::string &raw) {
    std::string z = "\x78\x01";
    std::size_t at = 0;
    // A do-while, so an empty input still yields one final block of length 0.
    do {
        // A stored block's length field is 16 bits, so each block holds at most 65535 bytes. For
        // example, 70000 bytes become blocks of 65535 and 4465, and only the second is marked
        // final.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length is followed by its ones' complement, low byte first; a reader checks the one
        // against the other.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>(~n >> 8 & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, appended big-endian after the blocks as the zlib format
    // requires.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, b << 16 | a);
    return z;
}

std::string encodePng(const Picture &p) {
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(p.width));
    putBig32(header, static_cast<std::uint32_t>(p.height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    std::string raw;
    raw.reserve(std::size_t(p.height) * (1 + 4 * std::size_t(p.width)));
    for (int y = 0; y < p.height; ++y) {
        // Each scanline starts with filter type 0, so the rows go in unfiltered.
        raw += '\0';
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t px = p.pixels[std::size_t(y) * p.width + x];
            // Bytes are taken from bits 16, 8, 0 and then 24. A pixel held with alpha in the top
            // byte is therefore written as red, green, blue, alpha, matching the RGBA header.
            for (int shift : {16, 8, 0, 24})
                raw += static_cast<char>(px >> shift & 0xFF);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

bool save(const std::filesystem::path &path, const Picture &picture) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << encodePng(picture);
    out.close();
    // Checked after close, so a failure while flushing the buffered bytes is reported too.
    return !out.fail();
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The && chain stops at the first failed save, and the later pictures are then not written.
    const bool ok = save(folder / "splash.png", sorvanta::splashPicture()) &&
                    save(folder / "main.png", sorvanta::mainPicture(600, 400)) &&
                    save(folder / "tool.png", sorvanta::toolPicture(640, 432)) &&
                    save(folder / "batch.png", sorvanta::batchPicture(640, 472, 140)) &&
                    save(folder / "show.png", sorvanta::showPicture(640, 337)) &&
                    save(folder / "sorvanta.png", sorvanta::iconPicture(64));
    if (!ok)
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
    return ok ? 0 : 1;
}
