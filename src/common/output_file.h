// Output paths that a window writes: what may be chosen as one, and opening one without waiting.
#pragma once

#include <filesystem>

namespace sorvanta {

// What a window says when its output cannot be written where the user named it.
inline constexpr const char *UnwritableTargetMessage =
    "The folder of the target is unwritable, please select another location";

// Whether a window may write its output there: a regular file, a link to one, or a name that names
// nothing yet. A FIFO, a device or a folder is none: opening it could wait for a reader that never
// comes, or write where no file is.
bool isOutputFilePath(const std::filesystem::path &path);

// Opens the file for writing at its end, `flags` added (O_TRUNC empties it), and never waits: a
// FIFO without a reader fails at once, and anything but a regular file is closed again. A new name
// is created empty. The descriptor, or -1.
int openOutputFile(const std::filesystem::path &path, int flags = 0);

// Whether the file can be written, proved by opening it as above without emptying it.
bool opensForAppending(const std::filesystem::path &path);

} // namespace sorvanta
