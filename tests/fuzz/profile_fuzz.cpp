// A libFuzzer target over the settings store: the input is user.ini. Every key of the key table
// reads as a value of at most 255 characters without blanks around it (a value cut at 255 may end
// in blanks); writing one key reads back what was written and leaves the value of every other key
// as it was.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "common/ini_file.h"
#include "engine/text.h"
#include "platform/headless/headless.h"

namespace sorvanta {
namespace {

struct Key {
    std::string_view section, key;
};

// Every section and key the windows read or write.
constexpr std::array<Key, 24> Keys = {{
    {"OutPut", "Opt"},          {"Output", "Path"},         {"ClipOut", "Opt"},
    {"Music", "File"},          {"Convert", "Lastline"},    {"Convert", "Frame"},
    {"Convert", "KeepHeader"},  {"Convert", "KeepOffset"},  {"SMIOptions", "FontName"},
    {"SMIOptions", "FontSize"}, {"SMIOptions", "FontBold"}, {"SMIOptions", "FontItalic"},
    {"SMIOptions", "Color1"},   {"SMIOptions", "Color2"},   {"SMIOptions", "Color3"},
    {"LRC_2to1", "Even"},       {"LRC_1to2", "Length"},     {"LRC_Divide", "Hour"},
    {"LRC_Divide", "Minute"},   {"LRC_Divide", "Second"},   {"MultiLRC", "LineBreak"},
    {"MultiLRC", "KeepHeader"}, {"MultiLRC", "KeepPath"},   {"MultiLRC", "KeepLabel"},
}};

// Values a window writes: a number, characters that mean something in the file, a font name,
// a multibyte text.
constexpr std::array<std::string_view, 4> Values = {"12", "[x]=1;2", "Times New Roman",
                                                    "\xE4\xBD\xA0\xE5\xA5\xBD"};

bool sameKey(const Key &a, const Key &b) {
    return lowerAscii(a.section) == lowerAscii(b.section) && lowerAscii(a.key) == lowerAscii(b.key);
}

void require(bool holds, const char *what, const Key &k, const std::string &got) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s ([%.*s] %.*s read \"%s\")\n", what,
                 static_cast<int>(k.section.size()), k.section.data(),
                 static_cast<int>(k.key.size()), k.key.data(), got.c_str());
    std::abort();
}

} // namespace
} // namespace sorvanta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace sorvanta;
    static Headless services;
    std::ofstream(programFilePath(services, "user.ini"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    std::array<std::string, Keys.size()> before;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const Key &k = Keys[i];
        before[i] = readProfile(services, k.section, k.key);
        const std::string &v = before[i];
        const std::size_t length = charCount(v);
        require(length <= 255, "at most 255 characters", k, v);
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        // The cut at 255 comes after the blanks are dropped, so a cut value may end in blanks.
        require(v.empty() || (!blank(v.front()) && (length == 255 || !blank(v.back()))),
                "no blanks around the value", k, v);
        require(v.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                "no line end or NUL in the value", k, v);
        readProfileWholeNumber(services, k.section, k.key);
    }

    const Key &changed = Keys[size % Keys.size()];
    const std::string value(Values[size / Keys.size() % Values.size()]);
    require(writeProfile(services, changed.section, changed.key, value), "the write succeeds",
            changed, "");
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const Key &k = Keys[i];
        const std::string got = readProfile(services, k.section, k.key);
        if (sameKey(k, changed))
            require(got == value, "the written value reads back", k, got);
        else
            require(got == before[i], "other keys keep their values", k, got);
    }
    return 0;
}
