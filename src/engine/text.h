// Text held as UTF-8, counted in characters, cut without errors, and moved to and from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace sorvanta {

// The two characters backslash and n that separate display lines inside an entry's text.
inline constexpr std::string_view LineBreak = "\\n";

// A text that its copies share instead of copying it: the entries of one lyric line all hold the
// line's one text, however many time tags stand in front of it.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text);
    SharedText(const char *text) : SharedText(std::string(text)) {}

    // The text becomes `text`, or none. A text that no other holder shares is overwritten in its
    // own memory, as a string would be, so that a table filled again makes no new texts.
    void assign(std::string_view text) {
        // A text of its own memory (not a part of the text it replaces) is written over it.
        const std::less<const char *> before;
        if (heldAlone() && (!before(text.data(), text_->data() + text_->capacity()) ||
                            !before(text_->data(), text.data() + text.size()))) {
            text_->clear();
            text_->append(text);
        } else {
            replace(text);
        }
    }
    // The text to change in place: this holder's own, made so by a copy while other holders
    // share it, who keep it as it was. It serves until the text is next copied or assigned.
    std::string &own() {
        if (!heldAlone())
            text_ = std::make_shared<std::string>(str());
        return *text_;
    }
    // No text. The memory of a text of the usual length that no other holder shares is kept for
    // the next; a long one's goes, so that a table emptied holds nothing of a large file.
    void clear() {
        if (heldAlone() && text_->capacity() <= KeptCapacity)
            text_->clear();
        else
            text_.reset();
    }

    // Whether this is the one holder of a text.
    bool heldAlone() const { return text_ && text_.use_count() == 1; }

    const std::string &str() const { return text_ ? *text_ : none(); }
    operator const std::string &() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }
    char front() const { return str().front(); }
    char back() const { return str().back(); }

    friend bool operator==(const SharedText &a, const SharedText &b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    friend std::string operator+(std::string head, const SharedText &tail) {
        return head += tail.str();
    }
    friend std::ostream &operator<<(std::ostream &out, const SharedText &text);

private:
    static constexpr std::size_t KeptCapacity = 1024;

    static const std::string &none();
    void replace(std::string_view text);

    // Changed (assign, own, clear) only while no other holder shares it.
    std::shared_ptr<std::string> text_;
};

// A rule over texts that meets each shared text once: the holders of one text get one rewritten
// text to share, so that the thousands of entries that the tags of a long line make never become
// thousands of copies. A text that the rule leaves as it was stays the text it was; one that no
// other holder shares needs no record and is rewritten in its own place.
class SharedRewrite {
public:
    explicit SharedRewrite(std::function<std::string(const std::string &)> rule)
        : rule_(std::move(rule)) {}
    SharedText operator()(const SharedText &text);
    // The holder's text rewritten: in its own place when no other holder shares it.
    void rewrite(SharedText &text);

private:
    std::function<std::string(const std::string &)> rule_;
    // By the address of each text met, the text (held, so that its address names it to the end)
    // and what it became.
    std::unordered_map<const std::string *, std::pair<SharedText, SharedText>> done_;
};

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

// Reads lines from a whole text, or from a text that arrives in pieces (a file read as it goes). A
// UTF-8 byte-order mark at the very start of a whole text is skipped. The last line needs no line
// end; a text that ends with a line end has no empty line after it.
class LineReader {
public:
    explicit LineReader(std::string text, LineEnds ends = LineEnds::Any);
    // Reads a text that no file gave, such as one typed into a box: only a file begins with a
    // byte-order mark, so one at the start of this text is a character of its first line.
    static LineReader ofTypedText(std::string text);
    virtual ~LineReader() = default;
    LineReader(LineReader &&) = default;
    LineReader &operator=(LineReader &&) = default;

    // The next line without its end; false at the end. Of a whole text the line stays valid until
    // the reader is destroyed, of a text in pieces until the next call.
    bool next(std::string_view &line);

protected:
    // A text in pieces: `more` appends the next piece.
    explicit LineReader(LineEnds ends);
    // Appends the next piece of the text; false when there is none.
    virtual bool more(std::string &text);

private:
    // Where the line that starts at `from` ends: its first CR, or LF as the line ends allow; the
    // size of the text when it has none.
    std::size_t lineEnd(std::size_t from) const;
    // Drops the lines already read and appends the next piece; false when there is none.
    bool pull();

    std::string text_;
    std::size_t pos_ = 0;
    LineEnds ends_;
    bool inPieces_ = false;
    // Whether the start of a text in pieces was looked at for a byte-order mark.
    bool begun_ = false;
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

    // Decodes a text that arrives in pieces as decode() decodes the whole of it, so that a long
    // file never stands in memory both as its bytes and as its text: the bytes of a character that
    // a piece does not finish wait for the piece that does.
    class Decoder {
    public:
        explicit Decoder(const Codec &codec);
        ~Decoder();
        Decoder(const Decoder &) = delete;
        Decoder &operator=(const Decoder &) = delete;

        // Appends the text of the bytes and returns how many of them it used. The bytes left
        // begin a character that the bytes to come finish: they come again in front of those.
        // `last`: no bytes follow, and every byte is used.
        std::size_t decode(std::string_view bytes, std::string &text, bool last);

    private:
        void *converter_ = nullptr; // an iconv_t; none where bytes pass through
    };

private:
    std::string charset_;
    bool passThrough_;
};

// The whole file as UTF-8 text; nullopt when it cannot be opened or read, or is no regular file
// (a FIFO, a device, a folder). A file that starts with a UTF-16 byte-order mark (FF FE, FE FF)
// reads as the text it holds, whatever the codec; any other file is decoded by the codec.
std::optional<std::string> readTextFile(const std::filesystem::path &path, const Codec &codec);

// The UTF-16 form that a file's byte-order mark announces: FF FE little-endian, FE FF big-endian.
enum class Utf16 { None, LittleEndian, BigEndian };

// The form that the first bytes of a file announce by a byte-order mark; None for any other start.
Utf16 utf16Mark(std::string_view start);

// A file's bytes as text, a piece at a time, as readTextFile reads the whole file: UTF-16 after its
// byte-order mark, any other file through the codec.
class FileTextDecoder {
public:
    explicit FileTextDecoder(const Codec &codec)
        : codec_(codec), passThrough_(codec.passesThrough()) {}

    // Whether the bytes from here on are the text as they are (no decoding, nothing waiting).
    bool passesBytes() const { return begun_ && utf16_ == Utf16::None && passThrough_; }
    // As Codec::Decoder::decode, the first bytes of the file first.
    std::size_t decode(std::string_view bytes, std::string &text, bool last);

private:
    Codec::Decoder codec_;
    bool passThrough_;
    bool begun_ = false;
    Utf16 utf16_ = Utf16::None;
};

// The lines of a text file, read a piece at a time, so that a file larger than memory can be read;
// what it reads is what readTextFile reads.
class TextFileLines : public LineReader {
public:
    TextFileLines(const std::filesystem::path &path, const Codec &codec,
                  LineEnds ends = LineEnds::Any);
    ~TextFileLines() override;
    // The file could not be opened or read, or is no regular file; reading then gives no lines.
    bool failed() const { return failed_; }

protected:
    bool more(std::string &text) override;

private:
    // Appends the next bytes of the file; false at its end or on a failure.
    bool readPiece(std::string &into);

    FileTextDecoder decoder_;
    int fd_ = -1;
    bool failed_ = false;
    // What the file held when it was opened and has not been read yet.
    std::size_t unread_ = 0;
    // Bytes as read that wait to be decoded, with those of a character that the next piece ends.
    std::string piece_;
};

// The save of a file whole or not at all (engine/save.h), to which a line writer passes its lines.
class TextFileWriter;
enum class WriteResult;

// Gathers the lines of a text file, each ended by CR LF: in memory, or passing them on to a file in
// pieces as they are made, so that a long output never stands whole in memory.
class LineWriter {
public:
    LineWriter() = default;
    explicit LineWriter(TextFileWriter &file);
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void line(std::string_view s);
    // The line before + value + after, only when the value is not empty (a header field).
    void headerLine(std::string_view before, std::string_view value, std::string_view after = {});
    // A line of the text with every line-break marker replaced by one blank.
    void lineWithBlanks(std::string_view s);
    // A line of the text with every `from` replaced by `to`, scanning from the left.
    void lineReplaced(std::string_view s, std::string_view from, std::string_view to);
    void add(std::string_view s) {
        if (s.size() >= SpillBytes) [[unlikely]] {
            addLong(s);
            return;
        }
        out_ += s;
        spill();
    }
    void end();
    // A whole number, "0"-padded to `width` digits when not negative.
    void number(std::int64_t v, int width = 1);
    // What was gathered in memory.
    std::string take() { return std::move(out_); }
    // Passes the rest on to the file and gives the file its name (TextFileWriter::commit).
    WriteResult finish();

private:
    // Pieces of about this size keep the writes few and the memory small.
    static constexpr std::size_t SpillBytes = std::size_t{1} << 20;

    void addLong(std::string_view s);
    // Passes what was gathered on to the file once it is large enough.
    void spill() {
        if (out_.size() >= spillAt_) [[unlikely]]
            passOn();
    }
    // Passes what was gathered on to the file, up to the last whole character.
    void passOn();

    std::string out_;
    TextFileWriter *file_ = nullptr;
    // Never, for lines gathered in memory.
    std::size_t spillAt_ = static_cast<std::size_t>(-1);
};

} // namespace sorvanta
