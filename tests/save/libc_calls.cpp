/*
 * Takes the place of the C library's write, fchmod, fsync, fdatasync, sync_file_range, linkat,
 * rename, renameat, renameat2, unlink, fcntl and open for the whole test program, each finding the
 * library's own definition the first time it is called. While a LibcScope is alive, the watched
 * calls are described as a LibcCall and go through `through`, which records them, runs the
 * behaviour's `meanwhile` before and after, and may fail them with the error from `fault`. fcntl
 * and open record nothing: they only grant OFD locks or refuse unnamed files when the behaviour
 * asks. All of them share one State, which the scope sets and clears.
 */
#include "save/libc_calls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvanta::testing {
namespace {

struct State {
    LibcBehaviour behaviour;
    std::vector<LibcCall> calls;
    // Set only by a LibcScope; while false, every call goes straight to the library.
    bool active = false;
    // Inside a call's own work (`meanwhile`, `fault`): the calls made there pass on unchanged.
    bool inside = false;
};

// Never destroyed: the library's calls may come before this program's statics are made and after
// they are gone.
State &state() {
    static State *const s = new State;
    return *s;
}

// The library's own definition of the function, the next one after this program's.
template <class Function> Function library(const char *name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

LibcCall onOpenFile(Call call, int fd) {
    // Zeroed first, so a descriptor that fstat cannot describe is recorded with device and inode 0
    // and not as a folder.
    struct stat st {};
    ::fstat(fd, &st);
    return {call, st.st_dev, st.st_ino, S_ISDIR(st.st_mode), {}, {}, 0};
}

LibcCall onNames(Call call, const char *from, const char *to = nullptr, unsigned flags = 0) {
    // A null name is kept as an empty string, since a std::string cannot be made from a null
    // pointer.
    return {call, 0, 0, false, from ? from : "", to ? to : "", flags};
}

bool watched() {
    const State &s = state();
    // A call made from inside `fault` or `meanwhile` is not watched, so another program's rename
    // there is neither recorded nor met by `meanwhile` again.
    return s.active && !s.inside;
}

// Runs a watched call: recorded, perhaps failed, with what happens meanwhile before and after it.
template <class Pass> auto through(const LibcCall &call, Pass pass) -> decltype(pass()) {
    State &s = state();
    // Set before the call is recorded, so the calls that `fault` and the first `meanwhile` make
    // pass on unchanged.
    s.inside = true;
    if (s.behaviour.record)
        s.calls.push_back(call);
    if (s.behaviour.meanwhile)
        s.behaviour.meanwhile(call, false);
    const int error = s.behaviour.fault ? s.behaviour.fault(call) : 0;
    s.inside = false;
    // On a nonzero error the library is never called: the caller sees -1 with that errno, as if
    // the system had failed.
    if (error != 0) {
        errno = error;
        return -1;
    }
    const auto result = pass();
    // Kept because the calls that the second `meanwhile` makes may change errno; the caller must
    // see the library call's own errno.
    const int passedErrno = errno;
    // Runs even when the library call failed.
    if (s.behaviour.meanwhile) {
        s.inside = true;
        s.behaviour.meanwhile(call, true);
        s.inside = false;
    }
    errno = passedErrno;
    return result;
}

} // namespace

const std::vector<LibcCall> &recordedCalls() {
    return state().calls;
}

LibcScope::LibcScope(LibcBehaviour behaviour) {
    State &s = state();
    s.behaviour = std::move(behaviour);
    // Each scope starts with no recorded calls.
    s.calls.clear();
    s.active = true;
}

LibcScope::~LibcScope() {
    State &s = state();
    s.active = false;
    // The recorded calls stay, so a test can read them after its scope ends.
    s.behaviour = {};
}

} // namespace sorvanta::testing

using sorvanta::testing::Call;
using sorvanta::testing::library;
using sorvanta::testing::onNames;
using sorvanta::testing::onOpenFile;
using sorvanta::testing::state;
using sorvanta::testing::through;
using sorvanta::testing::watched;

extern "C" {

ssize_t write(int fd, const void *bytes, size_t count) {
    // Found once, on the first call, whether or not the call is watched.
    static const auto pass = library<ssize_t (*)(int, const void *, size_t)>("write");
    if (!watched())
        return pass(fd, bytes, count);
    return through(onOpenFile(Call::Write, fd), [&] { return pass(fd, bytes, count); });
}

int fchmod(int fd, mode_t mode) noexcept {
    static const auto pass = library<int (*)(int, mode_t)>("fchmod");
    if (!watched())
        return pass(fd, mode);
    return through(onOpenFile(Call::Chmod, fd), [&] { return pass(fd, mode); });
}

int fsync(int fd) {
    static const auto pass = library<int (*)(int)>("fsync");
    if (!watched())
        return pass(fd);
    return through(onOpenFile(Call::Sync, fd), [&] { return pass(fd); });
}

int fdatasync(int fd) {
    static const auto pass = library<int (*)(int)>("fdatasync");
    if (!watched())
        return pass(fd);
    return through(onOpenFile(Call::DataSync, fd), [&] { return pass(fd); });
}

int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
    static const auto pass = library<int (*)(int, off64_t, off64_t, unsigned)>("sync_file_range");
    if (!watched())
        return pass(fd, offset, count, flags);
    // Recorded as StartWriting; the offset, count and flags are not kept.
    return through(onOpenFile(Call::StartWriting, fd),
                   [&] { return pass(fd, offset, count, flags); });
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept {
    static const auto pass = library<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (!watched())
        return pass(fromFolder, from, toFolder, to, flags);
    // Only the two names are recorded: the folder descriptors and the flags are not.
    return through(onNames(Call::Link, from, to),
                   [&] { return pass(fromFolder, from, toFolder, to, flags); });
}

int rename(const char *from, const char *to) noexcept {
    static const auto pass = library<int (*)(const char *, const char *)>("rename");
    if (!watched())
        return pass(from, to);
    return through(onNames(Call::Rename, from, to), [&] { return pass(from, to); });
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept {
    static const auto pass = library<int (*)(int, const char *, int, const char *)>("renameat");
    if (!watched())
        return pass(fromFolder, from, toFolder, to);
    return through(onNames(Call::Rename, from, to),
                   [&] { return pass(fromFolder, from, toFolder, to); });
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to,
              unsigned int flags) noexcept {
    static const auto pass =
        library<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (!watched())
        return pass(fromFolder, from, toFolder, to, flags);
    // The flags are kept, so a test can tell a rename that replaces nothing from one that does.
    return through(onNames(Call::Rename, from, to, flags),
                   [&] { return pass(fromFolder, from, toFolder, to, flags); });
}

int unlink(const char *name) noexcept {
    static const auto pass = library<int (*)(const char *)>("unlink");
    if (!watched())
        return pass(name);
    return through(onNames(Call::Unlink, name), [&] { return pass(name); });
}

// The third argument, where a call has one, as a pointer: a whole number passes in the same place.
int fcntl(int fd, int command, ...) {
    static const auto pass = library<int (*)(int, int, ...)>("fcntl");
    va_list arguments;
    va_start(arguments, command);
    void *const argument = va_arg(arguments, void *);
    va_end(arguments);
    // Unlike the watched calls, this applies whenever a scope is active, even to calls made from
    // inside `meanwhile`.
    if (state().active && state().behaviour.locksAlwaysGranted) {
        if (command == F_OFD_SETLK || command == F_OFD_SETLKW)
            return 0;
        if (command == F_OFD_GETLK) {
            // Reports the asked range as free of any other lock.
            static_cast<struct flock *>(argument)->l_type = F_UNLCK;
            return 0;
        }
    }
    return pass(fd, command, argument);
}

int open(const char *name, int flags, ...) {
    static const auto pass = library<int (*)(const char *, int, ...)>("open");
    mode_t mode = 0;
    // The mode is read only when a file may be made. O_TMPFILE carries the O_DIRECTORY bit, so all
    // of its bits must be present, or a plain O_DIRECTORY open would match.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    // Refused before the library is called, with the error that a filesystem without unnamed files
    // gives.
    if (state().active && state().behaviour.noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // The mode is passed every time; when no file is made, it is 0 and ignored.
    return pass(name, flags, mode);
}

} // extern "C"
