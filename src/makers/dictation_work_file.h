// srt.tmp, the work file of the dictation windows: the finished SRT blocks of a run, appended one
// at a time while the dictation window holds the file open.
#pragma once

#include <string>
#include <string_view>

namespace sorvanta {

class Services;

// The SRT time text of t seconds in single precision: the clock text with a comma before the
// milliseconds, "01:02:05,250".
std::string srtTimeText(float t);

// One block as the dictation appends it: the number, the time line, the display lines of the text
// and an empty line, each ended by CR LF. The text box holds its display lines joined by line
// ends; an empty display line would end the block for every reader, so empty ones are dropped,
// and a text with no line left is one empty line.
std::string dictationBlock(int number, float start, float end, std::string_view text);

// The lines of a text, each ended by CR LF however it was ended before: how srt.tmp is copied.
std::string copiedLines(std::string_view text);

// The most blocks one run can number.
inline constexpr int kMaxDictationBlocks = 32767;

class DictationWorkFile {
public:
    explicit DictationWorkFile(std::string path) : path_(std::move(path)) {}
    DictationWorkFile(const DictationWorkFile &) = delete;
    DictationWorkFile &operator=(const DictationWorkFile &) = delete;
    ~DictationWorkFile() { close(); }

    const std::string &path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }

    // Creates the file empty, replacing an old one, with its name on the disk, and holds it open
    // for appending. When that fails, the next append tries the same again, so that an old run's
    // blocks never lead a new one.
    bool create();
    // Holds the file open for appending, as it is.
    bool reopen();
    // Whether this run's file is there, created now when the first try failed: until then a file
    // of that name is an older run's, whose blocks are not this run's to save.
    bool created();
    // Appends the text in the file's character set and brings it to the disk. On failure the file
    // is cut back to where it was, so that no half block stays in it.
    bool append(std::string_view text);
    void close();

private:
    bool open(int flags);

    std::string path_;
    int fd_ = -1;
    bool createPending_ = false;
};

} // namespace sorvanta
