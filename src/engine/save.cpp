#include "engine/save.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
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

std::string withFailureCause(std::string message, std::string_view cause) {
    if (!cause.empty())
        message.append("\r").append(cause);
    return message;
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

// Whether another open file holds the lock of the file at the path: a save in progress. A file
// that cannot be opened, or whose filesystem offers no locks, is held by nothing known.
bool heldBySave(const fs::path &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Whether the path names the regular file that is open, and not a file that took its name.
bool namesOpenFile(const fs::path &path, int fd) {
    struct stat named {
    }, open{};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Marks a new file as a piece of this program's saves, before it has any name. Where the
// filesystem keeps no such marks the piece stays unmarked, and is then never taken for a leftover.
void markAsPiece(int fd) {
    ::fsetxattr(fd, PieceMark, "1", 1, 0);
}

bool markedAsPiece(int fd) {
    return ::fgetxattr(fd, PieceMark, nullptr, 0) >= 0;
}

// A save killed before its rename leaves its piece beside the target, complete or not, and nothing
// else would ever take it away. A file with a piece's name goes only when it is known to be such
// a leftover: it bears the mark that every piece gets before it has a name (a file of the user's
// that happens to have the name has none), and its lock is free, as every save holds the lock of
// its piece from its making to its rename (one whose lock is held is a save in progress). Where
// the filesystem offers no locks or keeps no marks, nothing tells a leftover apart, and the piece
// stays; so does a piece that the user may not write. The lock is held while the name is checked
// and taken away: no other save can take it away first and make a new piece under the same name.
void removeIfLeft(const fs::path &piece) {
    struct stat st {};
    // A file without the mark is not even opened for writing, which a program that watches it
    // could take for a change.
    if (::lstat(piece.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::lgetxattr(piece.c_str(), PieceMark, nullptr, 0) < 0)
        return;
    const int fd = ::open(piece.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (markedAsPiece(fd) && lockFile(fd) == Lock::Taken && namesOpenFile(piece, fd))
        ::unlink(piece.c_str());
    ::close(fd);
}

// Why a save found no hidden name free, in words for the user: a file that holds one of the names
// and that no running save holds, to be deleted; or, where running saves hold them all, that.
std::string takenNamesCause(const std::vector<fs::path> &pieces) {
    static_assert(PieceNames == 8, "the texts below name the number");
    for (const fs::path &piece : pieces) {
        if (heldBySave(piece))
            continue;
        std::error_code error;
        const fs::path absolute = fs::absolute(piece, error);
        return "All eight hidden names that a save of this file gives its new file are taken. "
               "Delete this file, which an earlier save left or another program made, and save "
               "again:\r" +
               (error ? piece : absolute).string();
    }
    return "All eight hidden names that a save of this file gives its new file are taken by "
           "other saves of it that are still running. Save again once they have finished.";
}

// The name of an open file in the process's table of files, through which an unnamed file gets a
// name without any privilege.
std::string openFileName(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

// A filesystem that cannot sync such a file says so (EINVAL, as some network and FUSE filesystems
// do for a folder): nothing more can be done there, and the save goes on without it.
bool syncToDisk(int fd) {
    for (;;) {
        if (::fsync(fd) == 0)
            return true;
        if (errno != EINTR)
            return errno == EINVAL;
    }
}

// A folder that the user may write to but not read cannot be opened to be synced; the save stands
// without it.
bool syncFolder(const fs::path &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES;
    const bool synced = syncToDisk(fd);
    ::close(fd);
    return synced;
}

TextFileWriter::TextFileWriter(const fs::path &target, const Codec &codec,
                               DeferredSyncs *newFileSyncs)
    : TextFileWriter(target, codec, newFileSyncs, false) {}

TextFileWriter::TextFileWriter(const fs::path &target, const Codec &codec, ScratchFile)
    : TextFileWriter(target, codec, nullptr, true) {}

TextFileWriter::TextFileWriter(const fs::path &target, const Codec &codec,
                               DeferredSyncs *newFileSyncs, bool scratch)
    : codec_(codec), newFileSyncs_(newFileSyncs), scratch_(scratch) {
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
        // Marked and locked before it has any name, the file is never taken for a leftover. A new
        // file's lock is free, unless the filesystem offers none; the save then goes on without
        // it.
        markAsPiece(fd_);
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
                // Unmarked, the piece is no leftover to any other save. Between its mark and its
                // lock it looks left, and another save may have taken it away, or hold its lock to
                // do so: then it is no longer this save's, and another name is tried.
                markAsPiece(fd);
                if (lockFile(fd) != Lock::Held && namesOpenFile(piece, fd)) {
                    fd_ = fd;
                    named_ = piece;
                    return true;
                }
                ::close(fd);
                continue;
            }
        }
        // A name taken by a running save, or by a file that cannot be taken away: the next one.
        if (errno != EEXIST)
            return false;
    }
    cause_ = takenNamesCause(pieces_);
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
    const auto fail = [this] { result_ = WriteResult::Failed; };
    if (result_ == WriteResult::Ok && !head_.empty() && !writeAll(fd_, head_))
        fail();
    if (result_ == WriteResult::Ok && targetExists_ && ::fchmod(fd_, targetMode_) != 0)
        fail();
    // The data and the mode reach the disk before the file takes the target's place: after a
    // crash the target is then the old file or the whole new one, never an empty or cut file on a
    // filesystem that would write the rename first. A new file of a run whose syncs wait for its
    // end replaces nothing; its writing starts now, so that the sync at the end finds little to do.
    Sync sync = scratch_                          ? Sync::Never
                : newFileSyncs_ && !targetExists_ ? Sync::AtRunEnd
                                                  : Sync::BeforeRename;
    if (result_ == WriteResult::Ok && sync == Sync::AtRunEnd)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (result_ == WriteResult::Ok && sync == Sync::BeforeRename && !syncToDisk(fd_))
        fail();
    // The complete file gets a hidden name beside the target, and then the target's name.
    if (result_ == WriteResult::Ok && !takeHiddenName())
        fail();
    if (result_ == WriteResult::Ok) {
        // Closing reports what a network filesystem could not write, before the file replaces
        // the target; a copy of the descriptor keeps the file's lock until its rename.
        const int held = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        const bool closed = held >= 0 && ::close(fd_) == 0;
        if (held >= 0)
            fd_ = held;
        // Where locks are granted but exclude nothing (a share whose server grants them all),
        // another save may have taken this file's hidden name away and given it to its own
        // unfinished file, or may rename its file over the target just after this one: the save
        // succeeds only when the hidden name is its file's just before the rename, and the target
        // is its file just after.
        if (!closed || !namesOpenFile(named_, fd_) || !takeTargetsPlace(sync))
            fail();
    }
    if (result_ == WriteResult::Ok) {
        named_.clear();
        struct stat saved {};
        if (!namesOpenFile(target_, fd_) || ::fstat(fd_, &saved) != 0)
            fail();
        else if (sync == Sync::AtRunEnd)
            newFileSyncs_->files_.push_back({target_, static_cast<std::uint64_t>(saved.st_dev),
                                             static_cast<std::uint64_t>(saved.st_ino)});
        else if (sync == Sync::BeforeRename && !syncFolder(folderOf(target_)))
            fail();
    }
    discard();
    return result_;
}

bool TextFileWriter::takeTargetsPlace(Sync &sync) {
    if (sync == Sync::AtRunEnd) {
        if (::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // A file that came under the target's name meanwhile is replaced only once this one is
        // on the disk; so is any target where the filesystem cannot rename without replacing.
        if ((errno != EEXIST && errno != EINVAL) || !syncToDisk(fd_))
            return false;
        sync = Sync::BeforeRename;
        if (!namesOpenFile(named_, fd_))
            return false;
    }
    return ::rename(named_.c_str(), target_.c_str()) == 0;
}

void TextFileWriter::discard() {
    // The hidden name goes while the lock is still held, so that no other save takes it for a
    // leftover in between; a name that another file has taken meanwhile stays that file's.
    if (!named_.empty() && fd_ >= 0 && namesOpenFile(named_, fd_))
        ::unlink(named_.c_str());
    named_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

DeferredSyncs::~DeferredSyncs() {
    syncAll();
}

std::vector<std::size_t> DeferredSyncs::syncAll() {
    std::vector<std::size_t> failed;
    // The files synced, by their folder, each folder to be synced once after its files.
    std::map<fs::path, std::vector<std::size_t>> folders;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const Saved &file = files_[i];
        const int fd =
            ::open(file.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        const bool same = fd >= 0 && ::fstat(fd, &st) == 0 &&
                          static_cast<std::uint64_t>(st.st_dev) == file.device &&
                          static_cast<std::uint64_t>(st.st_ino) == file.inode;
        if (same && syncToDisk(fd))
            folders[folderOf(file.target)].push_back(i);
        else
            failed.push_back(i);
        if (fd >= 0)
            ::close(fd);
    }
    for (const auto &[folder, files] : folders)
        if (!syncFolder(folder))
            failed.insert(failed.end(), files.begin(), files.end());
    std::sort(failed.begin(), failed.end());
    files_.clear();
    return failed;
}

SaveOutcome canReplace(const fs::path &target) {
    TextFileWriter file(target, Codec());
    const bool replaces = file.good() && file.takeHiddenName();
    return {replaces ? WriteResult::Ok : WriteResult::Failed, file.failureCause()};
}

SaveOutcome writeTextFile(const fs::path &path, std::string text, const Codec &codec) {
    TextFileWriter file(path, codec);
    file.write(text);
    const WriteResult result = file.commit();
    return {result, file.failureCause()};
}

} // namespace sorvanta
