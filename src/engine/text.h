// Text held as UTF-8, counted in characters, cut without errors, and moved to and from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

// The two characters backslash and n that separate display lines inside an entry's text.
inline constexpr std::string_view LineBreak = "\\n";

// Length in bytes of the character that starts at byte `at`: a valid UTF-8 sequence, or 1 for a
// byte that starts none (such a byte counts as one character of its own).
std::size_t charBytes(std::string_view s, std::size_t at);
std::size_t charCount(std::string_view s);
// Byte offset of the 1-based character position `pos`; s.size() when pos lies past the end.
std::size_t byteOffset(std::string_view s, long pos);

// 1-based cuts by characters. A start before 1 counts as 1; a cut past the end gives a shorter or
// empty text; a negative length gives an empty text.
std::string_view mid(std::string_view s, long start);
std::string_view mid(std::string_view s, long start, long length);
std::string_view left(std::string_view s, long length);
std::string_view right(std::string_view s, long length);
// 1-based character position of the first `needle` at or after character `start`; 0 when none.
long instr(std::string_view s, std::string_view needle, long start = 1);

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
void appendReplaced(std::string &out, std::string_view s, std::string_view from,
                    std::string_view to);
// The text with every line-break marker replaced by one blank, scanning from the left.
std::string breaksToBlanks(std::string_view s);
// True for an empty text and for one of blanks only.
bool isBlank(std::string_view s);
std::string lowerAscii(std::string_view s);
// Whether the texts are equal when ASCII letters are compared without regard to case.
bool equalsNoCase(std::string_view a, std::string_view b);

// How a line ends on reading: at CR, CR LF or a lone LF; or at CR and CR LF only, a lone LF staying
// inside the line (QLY marks a complete text so).
enum class LineEnds { Any, KeepLoneLf };

// The UTF-8 byte-order mark that some editors put at the start of a text file.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Reads lines from a whole text. A UTF-8 byte-order mark at the very start is skipped. The last
// line needs no line end; a text that ends with a line end has no empty line after it.
class LineReader {
public:
    explicit LineReader(std::string text, LineEnds ends = LineEnds::Any);
    // Reads a text that no file gave, such as one typed into a box: only a file begins with a
    // byte-order mark, so one at the start of this text is a character of its first line.
    static LineReader ofTypedText(std::string text);
    // The next line without its end, valid until the reader is destroyed; false at the end.
    bool next(std::string_view &line);
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    // Where the line that starts at `from` ends: its first CR, or LF as the line ends allow; the
    // size of the text when it has none.
    std::size_t lineEnd(std::size_t from) const;

    std::string text_;
    std::size_t pos_ = 0;
    LineEnds ends_;
};

// Gathers the lines of a text file, each ended by CR LF.
class LineWriter {
public:
    void line(std::string_view s);
    // The line before + value + after, only when the value is not empty (a header field).
    void headerLine(std::string_view before, std::string_view value, std::string_view after = {});
    // A line of the text with every line-break marker replaced by one blank.
    void lineWithBlanks(std::string_view s);
    // A line of the text with every `from` replaced by `to`, scanning from the left.
    void lineReplaced(std::string_view s, std::string_view from, std::string_view to);
    void add(std::string_view s) { out_ += s; }
    void end() { out_ += "\r\n"; }
    // A whole number, "0"-padded to `width` digits when not negative.
    void number(std::int64_t v, int width = 1);
    std::string take() { return std::move(out_); }
    void reserve(std::size_t n) { out_.reserve(n); }

private:
    std::string out_;
};

// The character set of a file. A UTF-8, C or POSIX locale passes bytes through unchanged; another
// character set is converted from and to UTF-8 at the file boundary. Bytes that the character set
// cannot decode pass into the text unchanged, and go back to the file unchanged, so that a file's
// own bytes survive a conversion.
class Codec {
public:
    explicit Codec(std::string charset = "UTF-8");
    // The character set of the user's locale (LC_ALL, LC_CTYPE, LANG).
    static const Codec &forLocale();

    bool passesThrough() const { return passThrough_; }
    std::string decode(std::string bytes) const;
    // nullopt when a character of the text has no form in the character set.
    std::optional<std::string> encode(std::string text) const;

private:
    std::string charset_;
    bool passThrough_;
};

// The whole file as UTF-8 text; nullopt when it cannot be opened or read, or is no regular file
// (a FIFO, a device, a folder).
std::optional<std::string> readTextFile(const std::filesystem::path &path, const Codec &codec);

enum class WriteResult { Ok, CannotEncode, Failed };
// Writes the text beside the target and renames it over the target only once it is complete, so
// that a failure leaves the old target as it was and no partial file behind. CannotEncode: a
// character of the text has no form in the file's character set; nothing is written.
WriteResult writeTextFile(const std::filesystem::path &path, std::string text, const Codec &codec);

} // namespace sorvanta
