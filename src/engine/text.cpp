#include "engine/text.h"

#include "engine/numbers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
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

} // namespace

std::size_t charBytes(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned char {
        return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0;
    };
    const unsigned char c = byte(0);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(byte(1)) ? 2 : 1;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) ? 3 : 1;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) && continuation(byte(3))
                   ? 4
                   : 1;
    }
    return 1;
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
    if (atEnd())
        return false;
    const std::size_t end = lineEnd(pos_);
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

void LineWriter::lineWithBlanks(std::string_view s) {
    lineReplaced(s, LineBreak, " ");
}

void LineWriter::lineReplaced(std::string_view s, std::string_view from, std::string_view to) {
    appendReplaced(out_, s, from, to);
    out_ += "\r\n";
}

void LineWriter::line(std::string_view s) {
    out_ += s;
    out_ += "\r\n";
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
    return *convert("UTF-8", charset_.c_str(), bytes,
                    [](const std::string &, std::size_t) { return true; });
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

std::optional<std::string> readTextFile(const std::filesystem::path &path, const Codec &codec) {
    // Only a regular file is read. Opening without waiting keeps a FIFO with no writer from
    // holding the window until one comes; a FIFO, a device or a folder then fails at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Read straight into place: the file in one piece, with a byte of room beyond it for the read
    // that finds its end; what it grows by meanwhile, in more pieces.
    if (ok)
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (ok) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return codec.decode(std::move(bytes));
}

namespace {

bool writeAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

WriteResult writeTextFile(const std::filesystem::path &path, std::string text, const Codec &codec) {
    std::optional<std::string> bytes = codec.encode(std::move(text));
    if (!bytes)
        return WriteResult::CannotEncode;
    // A link is followed, so that the file it names is replaced and the link stays.
    std::filesystem::path target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code ec;
        target = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            return WriteResult::Failed;
    }
    if (target.filename().empty())
        return WriteResult::Failed;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return WriteResult::Failed;

    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = target;
    temp.replace_filename("." + target.filename().string() + ".part" + std::to_string(::getpid()) +
                          "-" + std::to_string(serial++));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return WriteResult::Failed;
    bool ok = writeAll(fd, *bytes);
    if (ok && exists)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok ? WriteResult::Ok : WriteResult::Failed;
}

} // namespace sorvanta
