#include "engine/save.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvanta {

namespace fs = std::filesystem;

std::string pieceName(std::string_view targetName, int slot, bool shortened) {
    std::string name = ".";
    if (!shortened) {
        name += targetName;
    } else {
        constexpr std::size_t KeptBytes = 32;
        std::size_t kept = 0;
        while (kept < targetName.size() && kept + charBytes(targetName, kept) <= KeptBytes)
            kept += charBytes(targetName, kept);
        // FNV-1a: the same name gives the same hash in every process and on every machine.
        std::uint64_t hash = 14695981039346656037u;
        for (const char c : targetName) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211u;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name.append(targetName.substr(0, kept)).append("~").append(hex);
    }
    return name + ".part" + std::to_string(slot);
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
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

// The file a path names once every link on the way is followed, also when it names a file not
// there yet; nullopt for a loop of links or one that cannot be read.
std::optional<fs::path> followLinks(fs::path path) {
    constexpr int MostLinks = 40; // as many as the system follows itself
    for (int followed = 0; followed <= MostLinks; ++followed) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code error;
        const fs::path to = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return std::nullopt;
}

fs::path folderOf(const fs::path &target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The hidden names that the target's pieces may take. Where the folder's filesystem takes no name
// as long as ".NAME.part0", every piece has the shortened name: all the full names are equally
// long, the slot being one digit, and the filesystem says so alike to every save that asks.
std::vector<fs::path> hiddenNames(const fs::path &target) {
    static_assert(PieceNames <= 10);
    const std::string name = target.filename().string();
    struct stat st {};
    const bool shortened =
        ::lstat((target.parent_path() / pieceName(name, 0, false)).c_str(), &st) != 0 &&
        errno == ENAMETOOLONG;
    std::vector<fs::path> names;
    for (int slot = 0; slot < PieceNames; ++slot)
        names.push_back(target.parent_path() / pieceName(name, slot, shortened));
    return names;
}

enum class Lock { Taken, Held, NotOffered };

// Takes the lock of an open file for as long as its open file (any copy of the descriptor) stays
// open. The lock belongs to the open file, not to the process: two saves of one process exclude
// each other as two processes do, and the lock holds across process namespaces and, where the
// filesystem passes locks on, across machines.
Lock lockFile(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::NotOffered;
}

// Whether the path names the regular file that is open, and not a file that took its name.
bool namesOpenFile(const fs::path &path, int fd) {
    struct stat named {
    }, open{};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// A save killed before its rename leaves its piece beside the target, complete or not, and nothing
// else would ever take it away. Every save holds the lock of its piece from its making to its
// rename, so a piece whose lock can be taken is such a leftover and goes; one whose lock is held
// is a save in progress and stays. Where the filesystem offers no locks, nothing tells the two
// apart, and the piece stays; so does a piece that the user may not write. The lock is held while
// the name is checked and taken away: no other save can take it away first and make a new piece
// under the same name.
void removeIfLeft(const fs::path &piece) {
    struct stat st {};
    if (::lstat(piece.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int fd = ::open(piece.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (lockFile(fd) == Lock::Taken && namesOpenFile(piece, fd))
        ::unlink(piece.c_str());
    ::close(fd);
}

// The name of an open file in the process's table of files, through which an unnamed file gets a
// name without any privilege.
std::string openFileName(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

TextFileWriter::TextFileWriter(const fs::path &target, const Codec &codec) : codec_(codec) {
    const std::optional<fs::path> followed = followLinks(target);
    if (!followed || followed->filename().empty()) {
        result_ = WriteResult::Failed;
        return;
    }
    target_ = *followed;
    struct stat old {};
    targetExists_ = ::stat(target_.c_str(), &old) == 0;
    // A name that the folder's filesystem does not take fails here, before anything is made.
    if (!targetExists_ && errno != ENOENT) {
        result_ = WriteResult::Failed;
        return;
    }
    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (targetExists_ && (!S_ISREG(old.st_mode) || ::access(target_.c_str(), W_OK) != 0)) {
        result_ = WriteResult::Failed;
        return;
    }
    targetMode_ = old.st_mode & 07777;
    pieces_ = hiddenNames(target_);
    for (const fs::path &piece : pieces_)
        removeIfLeft(piece);
    open();
}

TextFileWriter::~TextFileWriter() {
    discard();
}

void TextFileWriter::open() {
    fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Without its entry in the table of open files the unnamed file could never get a name.
    if (fd_ >= 0 && ::access(openFileName(fd_).c_str(), F_OK) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        // Locked before it has any name, the file is never taken for a leftover. A new file's
        // lock is free, unless the filesystem offers none; the save then goes on without it.
        lockFile(fd_);
        return;
    }
    if (!takeHiddenName())
        result_ = WriteResult::Failed;
}

bool TextFileWriter::takeHiddenName() {
    if (!named_.empty())
        return true;
    for (const fs::path &piece : pieces_) {
        if (fd_ >= 0) {
            if (::linkat(AT_FDCWD, openFileName(fd_).c_str(), AT_FDCWD, piece.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                named_ = piece;
                return true;
            }
        } else {
            const int fd = ::open(piece.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                // Between its making and its lock the piece looks left to another save, which
                // may have taken it away, or hold its lock to do so: then it is no longer this
                // save's, and another name is tried.
                if (lockFile(fd) != Lock::Held && namesOpenFile(piece, fd)) {
                    fd_ = fd;
                    named_ = piece;
                    return true;
                }
                ::close(fd);
                continue;
            }
        }
        // A name taken by a running save, or by a piece that cannot be taken away: the next one.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void TextFileWriter::write(std::string_view text) {
    if (result_ != WriteResult::Ok || text.empty())
        return;
    std::optional<std::string> encoded;
    if (!codec_.passesThrough()) {
        encoded = codec_.encode(std::string(text));
        if (!encoded) {
            result_ = WriteResult::CannotEncode;
            return;
        }
        text = *encoded;
    }
    if (!begun_) {
        // The first two bytes decide whether the file would read as UTF-16.
        if (head_.size() + text.size() < 2) {
            head_ += text;
            return;
        }
        begun_ = true;
        const std::string start = head_ + std::string(text.substr(0, 2 - head_.size()));
        // Every reader takes a UTF-16 mark at the start of a file for UTF-16. A text that only
        // begins with those bytes (undecodable bytes of an 8-bit file) gets the UTF-8 mark in
        // front, which the readers skip, so that the file reads back as it was written.
        if (codec_.passesThrough() && utf16Mark(start) != Utf16::None && !writeAll(fd_, Utf8Bom))
            result_ = WriteResult::Failed;
        if (!writeAll(fd_, head_))
            result_ = WriteResult::Failed;
        head_.clear();
    }
    if (result_ == WriteResult::Ok && !writeAll(fd_, text))
        result_ = WriteResult::Failed;
}

WriteResult TextFileWriter::commit() {
    if (result_ == WriteResult::Ok && !head_.empty() && !writeAll(fd_, head_))
        result_ = WriteResult::Failed;
    if (result_ == WriteResult::Ok && targetExists_ && ::fchmod(fd_, targetMode_) != 0)
        result_ = WriteResult::Failed;
    // The complete file gets a hidden name beside the target, and then the target's name.
    if (result_ == WriteResult::Ok && !takeHiddenName())
        result_ = WriteResult::Failed;
    if (result_ == WriteResult::Ok) {
        // Closing reports what a network filesystem could not write, before the file replaces
        // the target; a copy of the descriptor keeps the file's lock until its rename.
        const int held = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        const bool closed = held >= 0 && ::close(fd_) == 0;
        if (held >= 0)
            fd_ = held;
        if (closed && ::rename(named_.c_str(), target_.c_str()) == 0)
            named_.clear();
        else
            result_ = WriteResult::Failed;
    }
    discard();
    return result_;
}

void TextFileWriter::discard() {
    // The hidden name goes while the lock is still held, so that no other save takes it for a
    // leftover in between.
    if (!named_.empty())
        ::unlink(named_.c_str());
    named_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool canReplace(const fs::path &target) {
    TextFileWriter file(target, Codec());
    return file.good() && file.takeHiddenName();
}

WriteResult writeTextFile(const fs::path &path, std::string text, const Codec &codec) {
    TextFileWriter file(path, codec);
    file.write(text);
    return file.commit();
}

} // namespace sorvanta
