/*
 * Checks and opens output paths with POSIX calls, accepting only regular files and names that do
 * not exist yet.
 */
#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvanta {

bool isOutputFilePath(const std::filesystem::path &path) {
    std::error_code error;
    // status follows links, so a link to a regular file reports regular.
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    return type == std::filesystem::file_type::not_found ||
           type == std::filesystem::file_type::regular;
}

int openOutputFile(const std::filesystem::path &path, int flags) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no reader.
    const int fd =
        ::open(path.c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Whatever opened but is not a regular file is closed and refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool opensForAppending(const std::filesystem::path &path) {
    const int fd = openOutputFile(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace sorvanta
