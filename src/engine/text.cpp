#include "engine/text.h"

#include "engine/numbers.h"
#include "engine/save.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvanta {

namespace {

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

// What a byte starts: a sequence of `length` bytes whose second byte lies in low to high, or, with
// length 1, a character of its own (ASCII, or a byte that starts no sequence).
struct Lead {
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
};

Lead leadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return {2};
    if (c >= 0xE0 && c <= 0xEF)
        return {3, static_cast<unsigned char>(c == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(c == 0xED ? 0x9F : 0xBF)};
    if (c >= 0xF0 && c <= 0xF4)
        return {4, static_cast<unsigned char>(c == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(c == 0xF4 ? 0x8F : 0xBF)};
    return {1};
}

// How many bytes at the end of a text begin a character that the text does not finish; 0 when it
// ends with a whole character or with bytes of none.
std::size_t unfinishedCharBytes(std::string_view s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if (continuation(c))
            continue;
        const Lead lead = leadOf(c);
        const bool secondFits =
            back == 1 ||
            continuation(static_cast<unsigned char>(s[s.size() - back + 1]), lead.low, lead.high);
        return lead.length > back && secondFits ? back : 0;
    }
    return 0;
}

} // namespace

SharedText::SharedText(std::string text)
    : text_(text.empty() ? nullptr : std::make_shared<std::string>(std::move(text))) {}

void SharedText::replace(std::string_view text) {
    if (heldAlone())
        text_->assign(text);
    else if (text.empty())
        text_.reset();
    else
        text_ = std::make_shared<std::string>(text);
}

const std::string &SharedText::none() {
    static const std::string none;
    return none;
}

std::ostream &operator<<(std::ostream &out, const SharedText &text) {
    return out << text.str();
}

SharedText SharedRewrite::operator()(const SharedText &text) {
    // A text that no other holder shares is met once: it needs no record.
    if (text.heldAlone()) {
        std::string rewritten = rule_(text.str());
        return rewritten == text.str() ? text : SharedText(std::move(rewritten));
    }
    const auto [at, first] = done_.try_emplace(&text.str());
    if (first) {
        SharedText rewritten(rule_(text.str()));
        at->second = {text, rewritten.str() == text.str() ? text : std::move(rewritten)};
    }
    return at->second.second;
}

void SharedRewrite::rewrite(SharedText &text) {
    if (!text.heldAlone()) {
        text = (*this)(text);
        return;
    }
    std::string rewritten = rule_(text.str());
    if (rewritten != text.str())
        text.own() = std::move(rewritten);
}

std::size_t charBytes(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned char {
        return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0;
    };
    const Lead lead = leadOf(byte(0));
    if (lead.length == 1 || !continuation(byte(1), lead.low, lead.high))
        return 1;
    for (std::size_t i = 2; i < lead.length; ++i)
        if (!continuation(byte(i)))
            return 1;
    return lead.length;
}

std::size_t charCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count)
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : charBytes(s, i);
    return count;
}

std::size_t byteOffset(std::string_view s, long pos) {
    std::size_t i = 0;
    for (long p = 1; p < pos && i < s.size(); ++p)
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : charBytes(s, i);
    return i;
}

std::string_view mid(std::string_view s, long start) {
    return s.substr(byteOffset(s, start));
}

std::string_view mid(std::string_view s, long start, long length) {
    if (length <= 0)
        return {};
    const std::string_view rest = mid(s, start);
    return rest.substr(0, byteOffset(rest, length + 1));
}

std::string_view left(std::string_view s, long length) {
    return mid(s, 1, length);
}

std::string_view right(std::string_view s, long length) {
    const long count = static_cast<long>(charCount(s));
    return length <= 0 ? std::string_view{} : mid(s, count - length + 1);
}

long instr(std::string_view s, std::string_view needle, long start) {
    const std::size_t from = byteOffset(s, start);
    if (from > s.size() || (from == s.size() && !needle.empty()))
        return 0;
    const std::size_t at = s.find(needle, from);
    if (at == std::string_view::npos)
        return 0;
    // A needle that begins inside a character of the text does not count as found there.
    std::size_t i = 0;
    long pos = 1;
    while (i < at) {
        i += charBytes(s, i);
        ++pos;
    }
    return i == at ? pos : instr(s, needle, pos);
}

void appendReplaced(std::string &out, std::string_view s, std::string_view from,
                    std::string_view to) {
    std::size_t i = 0;
    for (std::size_t at; (at = s.find(from, i)) != std::string_view::npos; i = at + from.size()) {
        out.append(s, i, at - i);
        out += to;
    }
    out.append(s, i);
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    appendReplaced(out, s, from, to);
    return out;
}

std::string breaksToBlanks(std::string_view s) {
    return replaceAll(s, LineBreak, " ");
}

bool isBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

LineReader::LineReader(std::string text, LineEnds ends) : text_(std::move(text)), ends_(ends) {
    if (text_.starts_with(Utf8Bom))
        pos_ = Utf8Bom.size();
}

LineReader LineReader::ofTypedText(std::string text) {
    LineReader reader(std::move(text));
    reader.pos_ = 0;
    return reader;
}

LineReader::LineReader(LineEnds ends) : ends_(ends), inPieces_(true) {}

bool LineReader::more(std::string &) {
    return false;
}

bool LineReader::pull() {
    if (!inPieces_)
        return false;
    text_.erase(0, pos_);
    pos_ = 0;
    return more(text_);
}

std::size_t LineReader::lineEnd(std::size_t from) const {
    const char *const begin = text_.data();
    const char *const end = begin + text_.size();
    const char *p = begin + from;
    if (ends_ == LineEnds::KeepLoneLf) {
        const void *cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        return cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - begin) : text_.size();
    }
#if defined(__SSE2__)
    // Sixteen bytes at a time, each compared with CR and with LF at once.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (found)
            return static_cast<std::size_t>(p - begin) +
                   static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return static_cast<std::size_t>(p - begin);
}

bool LineReader::next(std::string_view &line) {
    if (inPieces_ && !begun_) {
        begun_ = true;
        while (text_.size() < Utf8Bom.size() && more(text_)) {
        }
        if (text_.starts_with(Utf8Bom))
            pos_ = Utf8Bom.size();
    }
    std::size_t end = lineEnd(pos_);
    // A line that reaches the end of what has arrived may go on in the next piece, and a CR there
    // may have its LF in it.
    while (end == text_.size() || (text_[end] == '\r' && end + 1 == text_.size())) {
        const std::size_t searched = end - pos_;
        const bool arrived = pull();
        end = lineEnd(pos_ + searched);
        if (!arrived)
            break;
    }
    if (pos_ >= text_.size())
        return false;
    line = std::string_view(text_.data() + pos_, end - pos_);
    pos_ = end;
    if (pos_ == text_.size())
        return true;
    const bool atCr = text_[pos_] == '\r';
    ++pos_;
    if (atCr && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return true;
}

void LineWriter::number(std::int64_t v, int width) {
    appendPadded(out_, v, width);
}

void LineWriter::headerLine(std::string_view before, std::string_view value,
                            std::string_view after) {
    if (value.empty())
        return;
    out_ += before;
    out_ += value;
    line(after);
}

void LineWriter::line(std::string_view s) {
    add(s);
    end();
}

void LineWriter::end() {
    out_.append("\r\n", 2);
    spill();
}

void LineWriter::lineWithBlanks(std::string_view s) {
    lineReplaced(s, LineBreak, " ");
}

void LineWriter::lineReplaced(std::string_view s, std::string_view from, std::string_view to) {
    appendReplaced(out_, s, from, to);
    end();
}

namespace {

// The memory in which a writer to a file gathers its lines, kept for the next writer of the
// thread: pages of new memory cost a fault each when first written, which took several times as
// long as making the lines of a file of a few hundred kilobytes, and a buffer that grows as it
// fills copies itself each time. Room for a piece and a long line more is made once.
thread_local std::string spareLines;

} // namespace

LineWriter::LineWriter(TextFileWriter &file)
    : out_(std::move(spareLines)), file_(&file), spillAt_(SpillBytes) {
    out_.clear();
    out_.reserve(2 * SpillBytes);
}

LineWriter::~LineWriter() {
    if (file_ && out_.capacity() > spareLines.capacity() && out_.capacity() <= 4 * SpillBytes) {
        out_.clear();
        spareLines = std::move(out_);
    }
}

void LineWriter::addLong(std::string_view s) {
    // A long text goes to the file as it stands, not through the gathered lines, where neither
    // they nor it end inside a character.
    if (file_ && unfinishedCharBytes(out_) == 0 && unfinishedCharBytes(s) == 0) {
        file_->write(out_);
        out_.clear();
        file_->write(s);
        return;
    }
    out_ += s;
    spill();
}

void LineWriter::passOn() {
    // The start of a character that the next text finishes waits for it: the file's character set
    // encodes each piece on its own, and would take the halves for bytes of no character.
    const std::size_t whole = out_.size() - unfinishedCharBytes(out_);
    file_->write(std::string_view(out_).substr(0, whole));
    out_.erase(0, whole);
}

WriteResult LineWriter::finish() {
    if (!file_)
        return WriteResult::Failed;
    file_->write(out_);
    out_.clear();
    return file_->commit();
}

namespace {

bool namesUtf8(std::string charset) {
    std::string name;
    for (char c : charset)
        if (c != '-' && c != '_')
            name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The C and POSIX locales name plain ASCII; their files are taken as UTF-8.
    return name.empty() || name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" ||
           name == "USASCII";
}

// Runs iconv over the whole input. At a sequence it cannot convert, `pass` decides: true copies
// the byte through unchanged and goes on, false gives up.
template <class Pass>
std::optional<std::string> convert(const char *to, const char *from, const std::string &in,
                                   Pass pass) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    std::string out(in.size() * 2 + 16, '\0');
    char *inp = const_cast<char *>(in.data());
    std::size_t inLeft = in.size();
    std::size_t done = 0;
    bool ok = true;
    while (ok) {
        char *outp = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const bool flush = inLeft == 0;
        const std::size_t r = flush ? iconv(cd, nullptr, nullptr, &outp, &outLeft)
                                    : iconv(cd, &inp, &inLeft, &outp, &outLeft);
        const int error = errno;
        done = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (flush)
                break;
            continue;
        }
        if (error == E2BIG || out.size() == done) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = pass(in, static_cast<std::size_t>(inp - in.data()));
        if (ok) {
            out[done++] = *inp++;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(done);
    return out;
}

} // namespace

Codec::Codec(std::string charset)
    : charset_(std::move(charset)), passThrough_(namesUtf8(charset_)) {}

const Codec &Codec::forLocale() {
    static const Codec codec = [] {
        locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (loc == static_cast<locale_t>(0))
            return Codec();
        Codec found(nl_langinfo_l(CODESET, loc));
        freelocale(loc);
        return found;
    }();
    return codec;
}

std::string Codec::decode(std::string bytes) const {
    if (passThrough_)
        return bytes;
    std::string text;
    Decoder(*this).decode(bytes, text, true);
    return text;
}

Codec::Decoder::Decoder(const Codec &codec) {
    if (codec.passThrough_)
        return;
    const iconv_t cd = iconv_open("UTF-8", codec.charset_.c_str());
    // A character set that the system cannot convert passes its bytes through.
    if (cd != reinterpret_cast<iconv_t>(-1))
        converter_ = cd;
}

Codec::Decoder::~Decoder() {
    if (converter_)
        iconv_close(static_cast<iconv_t>(converter_));
}

std::size_t Codec::Decoder::decode(std::string_view bytes, std::string &text, bool last) {
    if (!converter_) {
        text += bytes;
        return bytes.size();
    }
    const auto cd = static_cast<iconv_t>(converter_);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t done = text.size();
    // Room for what the usual character sets make of the bytes; more is made when it runs out.
    text.resize(done + inLeft + inLeft / 2 + 16);
    while (true) {
        char *out = text.data() + done;
        std::size_t outLeft = text.size() - done;
        // The whole text ends by putting the converter back in its first state.
        const bool flush = inLeft == 0;
        if (flush && !last)
            break;
        const std::size_t r = flush ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                    : iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        done = text.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (flush)
                break;
            continue;
        }
        if (error == E2BIG || text.size() == done) {
            text.resize(text.size() + inLeft * 2 + 16);
            continue;
        }
        // The bytes at the end begin a character: they wait for the rest of it.
        if (error == EINVAL && !last)
            break;
        // A sequence that does not decode, or a character cut short by the end of the text: its
        // first byte passes through unchanged, and decoding starts afresh after it.
        text[done++] = *in++;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(done);
    return bytes.size() - inLeft;
}

std::optional<std::string> Codec::encode(std::string text) const {
    if (passThrough_)
        return text;
    // A byte that is no valid UTF-8 came from the file undecoded and goes back so; a valid
    // character that the character set cannot hold fails.
    return convert(charset_.c_str(), "UTF-8", text, [](const std::string &in, std::size_t at) {
        return static_cast<unsigned char>(in[at]) >= 0x80 && charBytes(in, at) == 1;
    });
}

namespace {

// Opens a regular file for reading; -1 when it cannot be opened or is something else. Opening
// without waiting keeps a FIFO with no writer from holding the window until one comes; a FIFO, a
// device or a folder then fails at once.
int openRegularFile(const std::filesystem::path &path, struct stat &st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Utf16 utf16Mark(std::string_view start) {
    if (start.starts_with("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (start.starts_with("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

namespace {

void appendCodePoint(std::string &out, unsigned c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends the UTF-8 form of UTF-16 code units and returns how many bytes it used. A surrogate
// without its pair becomes U+FFFD. At the end of the bytes an odd byte, and a high surrogate whose
// pair may follow, wait for more unless the bytes are `whole`; then they too become U+FFFD.
std::size_t appendUtf16(std::string &out, std::string_view bytes, Utf16 form, bool whole) {
    constexpr unsigned Replacement = 0xFFFD;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return form == Utf16::BigEndian ? first << 8 | second : second << 8 | first;
    };
    std::size_t at = 0;
    for (; at + 2 <= bytes.size(); at += 2) {
        const unsigned u = unit(at);
        if (u < 0xD800 || u > 0xDFFF) {
            appendCodePoint(out, u);
            continue;
        }
        if (u <= 0xDBFF && at + 4 > bytes.size() && !whole)
            return at;
        const unsigned low = u <= 0xDBFF && at + 4 <= bytes.size() ? unit(at + 2) : 0;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            appendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            at += 2;
        } else {
            appendCodePoint(out, Replacement);
        }
    }
    if (whole && at < bytes.size()) {
        appendCodePoint(out, Replacement);
        at = bytes.size();
    }
    return at;
}

// Appends up to `want` bytes of the file; what it read, 0 at the end of the file, -1 on a failure.
ssize_t readMore(int fd, std::string &into, std::size_t want) {
    const std::size_t from = into.size();
    into.resize(from + want);
    ssize_t n;
    do
        n = ::read(fd, into.data() + from, want);
    while (n < 0 && errno == EINTR);
    into.resize(from + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    return n;
}

// Pieces of a file that is decoded as it is read: large enough to keep the reads few, small beside
// the text they become.
constexpr std::size_t DecodedPieceBytes = std::size_t{1} << 20;

} // namespace

std::size_t FileTextDecoder::decode(std::string_view bytes, std::string &text, bool last) {
    std::size_t mark = 0;
    if (!begun_) {
        // The first two bytes decide.
        if (bytes.size() < 2 && !last)
            return 0;
        begun_ = true;
        utf16_ = utf16Mark(bytes);
        if (utf16_ != Utf16::None)
            mark = 2;
    }
    bytes.remove_prefix(mark);
    return mark + (utf16_ != Utf16::None ? appendUtf16(text, bytes, utf16_, last)
                                         : codec_.decode(bytes, text, last));
}

std::optional<std::string> readTextFile(const std::filesystem::path &path, const Codec &codec) {
    struct stat st {};
    const int fd = openRegularFile(path, st);
    if (fd < 0)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(st.st_size);
    char start[2];
    ssize_t n;
    do
        n = ::pread(fd, start, sizeof start, 0);
    while (n < 0 && errno == EINTR);
    std::string text;
    if (n >= 0 && codec.passesThrough() &&
        utf16Mark(std::string_view(start, static_cast<std::size_t>(n))) == Utf16::None) {
        // The bytes are the text: read straight into place, the file in one piece, with a byte of
        // room beyond it for the read that finds its end; what it grows by meanwhile, in more
        // pieces.
        text.reserve(size + 1);
        do {
            const std::size_t room = text.capacity() - text.size();
            n = readMore(fd, text, room > 0 ? room : text.size());
        } while (n > 0);
    } else if (n >= 0) {
        // The text is made a piece at a time, so that the file's bytes never stand whole beside
        // it. Room for the text of most files is made at once: a UTF-16 file or one of a
        // character set of two-byte characters becomes at most half as long again.
        text.reserve(size + size / 2 + 16);
        FileTextDecoder decoder(codec);
        std::string piece;
        piece.reserve(DecodedPieceBytes + 16);
        do {
            n = readMore(fd, piece, DecodedPieceBytes);
            piece.erase(0, decoder.decode(piece, text, n <= 0));
        } while (n > 0);
    }
    ::close(fd);
    if (n < 0)
        return std::nullopt;
    return text;
}

TextFileLines::TextFileLines(const std::filesystem::path &path, const Codec &codec, LineEnds ends)
    : LineReader(ends), decoder_(codec) {
    struct stat st {};
    fd_ = openRegularFile(path, st);
    failed_ = fd_ < 0;
    unread_ = fd_ < 0 ? 0 : static_cast<std::size_t>(st.st_size);
}

TextFileLines::~TextFileLines() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TextFileLines::readPiece(std::string &into) {
    if (fd_ < 0)
        return false;
    // Pieces no larger than what the file has left, so that a small file takes little memory.
    constexpr std::size_t SmallestPiece = 4096, LargestPiece = std::size_t{256} << 10;
    const ssize_t n = readMore(fd_, into, std::clamp(unread_, SmallestPiece, LargestPiece));
    failed_ = failed_ || n < 0;
    unread_ -= std::min(unread_, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0)
        return true;
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool TextFileLines::more(std::string &text) {
    const std::size_t before = text.size();
    while (text.size() == before && fd_ >= 0) {
        // Bytes that need no decoding are read straight into the text.
        if (decoder_.passesBytes()) {
            readPiece(text);
            continue;
        }
        const bool atEnd = !readPiece(piece_);
        piece_.erase(0, decoder_.decode(piece_, text, atEnd));
    }
    return text.size() > before;
}

} // namespace sorvanta
