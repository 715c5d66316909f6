// A libFuzzer target per reader, chosen by SORVANTA_FUZZ_TARGET. The input is read as a file of
// that format; a table that reads is offset, cleaned up and written with the format's writer as a
// conversion window would, and the written file is read back. Every step keeps the engine's
// contract: a failure reports its own message once through the sink, leaves LineCount cleared and
// no written file behind; a success reports nothing.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/engine.h"
#include "support/format_pairs.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FormatPair;

void require(bool holds, const char *what, const Engine &e) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s (message \"%s\", LineCount %d)\n", what, e.Message.c_str(),
                 e.LineCount);
    std::abort();
}

// A folder of this process for the source, the written file and the SMI work file, removed when
// the process ends.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "sorvanta-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

// Reads the file into the cleared table; true when it read.
bool readChecked(Engine &e, const FormatPair &f, const fs::path &source, const int &reports) {
    e.clear();
    (e.*f.read)(source);
    if (!e.ConvertFailed) {
        require(reports == 0, "a read that succeeds reports nothing", e);
        require(e.LineCount >= 0 && e.LineCount <= Engine::MaxEntry, "LineCount in 0 to 5000", e);
        return true;
    }
    require(reports == 1, "a failed read reports once", e);
    require(e.Message == f.readFailure, "the reader's own message", e);
    require(e.LineCount == 0, "a failed read leaves LineCount cleared", e);
    return false;
}

} // namespace
} // namespace sorvanta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace sorvanta;
    static const testing::FormatPair &f = testing::formatPair(SORVANTA_FUZZ_TARGET);
    static const WorkFolder folder;
    const fs::path &dir = folder.path();
    const fs::path source = dir / ("source" + std::string(f.extension));
    const fs::path written = dir / ("written" + std::string(f.extension));
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    std::error_code ignored;
    fs::remove(written, ignored);

    // One engine for every input, cleared before each read as a conversion window's is. Options
    // and character set vary with the input's length, so that an input repeats its run.
    static const std::array<std::int32_t, 3> lastLineMs = {5000, 0, 3600000};
    static Engine e;
    e.ProgramFolder = dir;
    e.Charset = Codec(size % 4 == 3 ? "GBK" : "UTF-8");
    e.LastLineMs = lastLineMs[size % lastLineMs.size()];
    e.FrameRate = static_cast<std::int16_t>(1 + size % 30);
    e.KeepHeader = size % 2 == 0;
    e.KeepOffset = size % 5 != 0;
    int reports = 0;
    e.ErrHandler = [&reports] { ++reports; };

    if (!readChecked(e, f, source, reports))
        return 0;
    if (e.KeepOffset)
        e.doOffset(e.Offset);
    e.check10();
    f.write(e, written);
    if (e.WriteFailed) {
        require(reports == 1, "a failed write reports once", e);
        require(e.Message == f.writeFailure, "the writer's own message", e);
        for (const auto &entry : fs::directory_iterator(dir))
            require(entry.path().filename().string().find("written") == std::string::npos,
                    "a failed write leaves no file behind", e);
        return 0;
    }
    require(reports == 0, "a write that succeeds reports nothing", e);
    readChecked(e, f, written, reports);
    return 0;
}
