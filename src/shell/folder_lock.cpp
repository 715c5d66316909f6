#include "shell/folder_lock.h"

#include "platform/app.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sorvanta {

namespace {

// The open folder whose lock the program holds.
struct FolderLock {
    int fd = -1;
    ~FolderLock() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool lockProgramFolder(App &app) {
    FolderLock &lock = app.shared<FolderLock>();
    if (lock.fd >= 0)
        return true;
    // Closed on exec, so that a program started from here (a viewer) holds no lock after we end.
    const int fd =
        ::open(app.services().programFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock.fd = fd;
        return true;
    }
    const bool heldByAnother = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldByAnother;
}

} // namespace sorvanta
