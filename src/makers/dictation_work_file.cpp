#include "makers/dictation_work_file.h"

#include "common/clock_text.h"
#include "common/output_file.h"
#include "engine/save.h"
#include "engine/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sorvanta {

std::string srtTimeText(float t) {
    std::string text = formatTime(t);
    text[text.size() - 4] = ',';
    return text;
}

std::string dictationBlock(int number, float start, float end, std::string_view text) {
    LineWriter out;
    out.number(number);
    out.end();
    out.line(srtTimeText(start) + " --> " + srtTimeText(end));
    LineReader lines = LineReader::ofTypedText(std::string(text));
    bool any = false;
    for (std::string_view line; lines.next(line);)
        if (!line.empty()) {
            out.line(line);
            any = true;
        }
    if (!any)
        out.end();
    out.end();
    return out.take();
}

std::string copiedLines(std::string_view text) {
    LineWriter out;
    LineReader lines{std::string(text)};
    for (std::string_view line; lines.next(line);)
        out.line(line);
    return out.take();
}

bool DictationWorkFile::open(int flags) {
    close();
    fd_ = openOutputFile(path_, flags);
    return fd_ >= 0;
}

bool DictationWorkFile::create() {
    // The file's name reaches the disk with it, so that the blocks synced into it outlast a crash.
    createPending_ = !open(O_TRUNC) || !syncFolder(std::filesystem::path(path_).parent_path());
    return !createPending_;
}

bool DictationWorkFile::created() {
    return !createPending_ || create();
}

bool DictationWorkFile::reopen() {
    if (createPending_)
        return create();
    return open(0);
}

bool DictationWorkFile::append(std::string_view text) {
    if (fd_ < 0 && !reopen())
        return false;
    const std::optional<std::string> bytes = Codec::forLocale().encode(std::string(text));
    if (!bytes)
        return false;
    const off_t before = ::lseek(fd_, 0, SEEK_END);
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // A block is the only record of a dictated line until the run is saved: it reaches the disk
    // before the window goes on to the next line.
    if (rest.empty() && syncToDisk(fd_))
        return true;
    // Takes back what went in of the block; a file that can't be cut either is left so.
    if (before >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(fd_, before);
    }
    return false;
}

void DictationWorkFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace sorvanta
