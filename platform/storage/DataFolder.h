// The game's persistent data folder and whole-file operations inside it.
//
// Location: --data DIR, else $XDG_DATA_HOME/sightline, else
// ~/.local/share/sightline. Paths given to these functions are relative to the
// folder ("/save/save.json" and "save/save.json" are the same file); a path that
// would leave the folder (absolute after the root, or with "..") is refused.
// Every write is atomic: a temporary file in the same folder is written,
// flushed and renamed over the old one, so a crash leaves the old or the new file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sl::DataFolder {

namespace fs = std::filesystem;

void setRoot(const fs::path& root);
fs::path root();

// Absolute path of a relative data path; nullopt if it would leave the folder.
std::optional<fs::path> resolve(const std::string& relative);

bool exists(const std::string& relative);
bool directoryExists(const std::string& relative);
bool createDirectory(const std::string& relative);  // with parents
std::optional<std::string> readText(const std::string& relative);
bool writeTextAtomic(const std::string& relative, const std::string& content);
bool remove(const std::string& relative);
// Moves a damaged file aside as NAME.bad (NAME.bad2, ... if taken) and returns the new name.
std::optional<std::string> moveAside(const std::string& relative);
// Every regular file below the folder, relative, sorted.
std::vector<std::string> listFiles();

// Atomic write of any absolute path (used by the preference store and tools).
bool writeFileAtomic(const fs::path& path, const std::string& content);

}  // namespace sl::DataFolder
