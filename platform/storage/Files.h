// The one way the game reads a file: asset folder, data folder, scripts,
// settings. Nothing here throws.
//
// readWhole opens only regular files (a directory or a FIFO where a file
// should be is reported, and never blocks), and refuses files over
// kMaxFileBytes. parseJson refuses documents nested deeper than kMaxJsonDepth
// (so no reader recurses without bound) and reports with the file's name.
// Errors read "FILE: reason"; JSON members are named by their JSON pointer
// ("FILE: /root/components/0/type: ...", see jsonWhere).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sl::files {

inline constexpr std::size_t kMaxFileBytes = 4u << 20;  // 4 MiB: the largest asset is under 1.5 MiB
inline constexpr int kMaxJsonDepth = 200;              // templates nest about 12 deep

// `root` joined with a relative path, or nullopt when the path is absolute or
// climbs out of `root` with "..": outside input never reaches other folders.
std::optional<std::filesystem::path> inside(const std::filesystem::path& root, const std::string& relative);
// The whole file, or nullopt with `error` (when given) set to "FILE: reason".
std::optional<std::string> readWhole(const std::filesystem::path& path, std::string* error = nullptr);
// Parsed JSON, or nullopt with `error` set to "FILE: reason" (`file` names the source).
std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file, std::string& error);
// parseJson for readers that keep their own messages: a discarded value
// (is_discarded()) when the text is not JSON or nests too deep.
nlohmann::json parseOrDiscarded(const std::string& text);
// readWhole then parseJson.
std::optional<nlohmann::json> readJson(const std::filesystem::path& path, std::string& error);
// "FILE: /json/pointer" for a member's error message.
std::string jsonWhere(const std::string& file, const nlohmann::json::json_pointer& at);

}  // namespace sl::files
