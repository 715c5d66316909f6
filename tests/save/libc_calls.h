// The calls to the C library that a save makes, as this test program sees them. The program
// defines them itself, so that its definitions take the library's place for all of its code: each
// records the call and passes it on to the library, unless a test has it do what a filesystem, a
// failing disk or another program would do instead.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace sorvanta::testing {

enum class Call { Write, Chmod, Sync, DataSync, StartWriting, Link, Rename, Unlink };

// One call: on an open file (its device and inode, and whether it is a folder), or on names.
struct LibcCall {
    Call call;
    dev_t device = 0;
    ino_t inode = 0;
    bool folder = false;
    std::string from;
    std::string to;
    unsigned flags = 0; // the rename's flags
};

// What the calls do while it is set (LibcScope); by default every call passes on unchanged.
struct LibcBehaviour {
    bool record = false;
    // Locks are granted, and shown free when asked, as on a share whose server grants every lock.
    bool locksAlwaysGranted = false;
    // An unnamed file cannot be made, as on a filesystem that has none.
    bool noUnnamedFiles = false;
    // Before a call passes on: the error it fails with instead; 0, it passes on.
    std::function<int(const LibcCall &)> fault;
    // Before (`after` false) and after the call passes on: what another program does meanwhile.
    // The calls that this makes are neither recorded nor faulted nor met by another `meanwhile`.
    std::function<void(const LibcCall &, bool after)> meanwhile;
};

// The calls recorded since the scope began.
const std::vector<LibcCall> &recordedCalls();

// Sets the behaviour of the calls for its lifetime; every call passes on unchanged again after.
class LibcScope {
public:
    explicit LibcScope(LibcBehaviour behaviour);
    ~LibcScope();
    LibcScope(const LibcScope &) = delete;
    LibcScope &operator=(const LibcScope &) = delete;
};

} // namespace sorvanta::testing
