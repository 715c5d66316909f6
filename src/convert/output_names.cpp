/*
 * Derives output file names from a source path, the text of an output box and a target extension.
 * suggestOutputName picks one of three cases by the output text's length in characters and builds
 * the name with fileNameOf, withoutExtension and putExtension. It then checks the result against
 * the source with sameFile and renames it when it would be the source.
 */
#include "convert/output_names.h"

#include "common/same_file.h"
#include "engine/text.h"

#include <algorithm>

namespace sorvanta {

namespace {

// Without its last three characters, so that the point of a three-letter extension stays.
std::string_view withoutExtension(std::string_view name) {
    // For "song.mp3" this keeps "song.", ready for a new three-letter extension; the count is in
    // characters, not bytes.
    return left(name, static_cast<long>(charCount(name)) - 3);
}

} // namespace

std::string_view fileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string putExtension(std::string_view name, std::string_view ext) {
    const long count = static_cast<long>(charCount(name));
    // For "movie.srt" with "lrc", the point is the fourth character from the end, giving
    // "movie.lrc"; "movie" has no such point and gives "movie.lrc" too.
    if (count >= 4 && mid(name, count - 3, 1) == ".")
        return std::string(withoutExtension(name)).append(ext);
    return std::string(name).append(".").append(ext);
}

std::string suggestOutputName(std::string_view source, std::string_view output,
                              std::string_view ext, std::string_view folder) {
    std::string name;
    if (output.empty()) {
        // Source "/in/song.lrc", folder "/out/" and ext "srt" give "/out/" + "song." + "srt" =
        // "/out/song.srt".
        name.append(folder).append(withoutExtension(fileNameOf(source))).append(ext);
    } else if (charCount(output) >= 5) {
        name = putExtension(output, ext);
    } else {
        name = output;
    }
    if (sameFile(name, source)) {
        // Before the extension, and never into the folder of a short name.
        const std::size_t fileStart = name.size() - fileNameOf(name).size();
        const std::size_t at = byteOffset(name, static_cast<long>(charCount(name)) - 3);
        name.insert(std::max(at, fileStart), "-new");
    }
    return name;
}

} // namespace sorvanta
