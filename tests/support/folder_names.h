#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta::testing {

// The names of the files in a folder, hidden ones included, in order: what a save left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sorvanta::testing
