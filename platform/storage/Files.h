// Small file helpers shared by the asset folder and the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sl::files {

// `root` joined with a relative path, or nullopt when the path is absolute or
// climbs out of `root` with "..": outside input never reaches other folders.
std::optional<std::filesystem::path> inside(const std::filesystem::path& root, const std::string& relative);
// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readWhole(const std::filesystem::path& path);

}  // namespace sl::files
