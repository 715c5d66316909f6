#include "makers/line_list_file.h"

#include "engine/save.h"
#include "engine/text.h"

#include <fcntl.h>
#include <unistd.h>

namespace sorvanta {

std::optional<std::vector<std::string>> readLineList(const std::filesystem::path &path) {
    std::optional<std::string> text = readTextFile(path, Codec::forLocale());
    if (!text)
        return std::nullopt;
    std::vector<std::string> items;
    LineReader reader(std::move(*text));
    for (std::string_view line; reader.next(line);)
        items.emplace_back(line);
    return items;
}

SaveOutcome writeLineList(const std::filesystem::path &path,
                          const std::vector<std::string> &items) {
    LineWriter out;
    // A reader takes a byte order mark at the start of a file for the file's mark, not for text: a
    // first item that starts with one gets one more in front, so that it reads back whole.
    if (!items.empty() && items.front().starts_with(Utf8Bom))
        out.add(Utf8Bom);
    for (const std::string &item : items)
        out.line(item);
    return writeTextFile(path, out.take(), Codec::forLocale());
}

bool opensForReading(const std::filesystem::path &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace sorvanta
