// Where authored data lives and how asset addresses map to files.
//
// The asset folder is found beside the program (platform/system/AssetRoot.h:
// a copy in the build folder, share/games/sightline/assets once installed), or
// given with --assets DIR; root() is empty when neither has one. An address names a JSON file below it: "levels/7" is
// assets/levels/7.json. assets/addresses.json may map short addresses to
// files ({"7": "levels/7.json"}), as the level loader's addresses are.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sl {

class Template;

namespace Assets {

void setRoot(const std::filesystem::path& root);
std::filesystem::path root();
// File of an address, or nullopt when it has none (or would leave the asset folder).
std::optional<std::filesystem::path> fileOf(const std::string& address);
std::optional<std::filesystem::path> path(const std::string& relative);
// Nullopt with `error` (when given) set to "FILE: reason" (see files::readWhole).
std::optional<std::string> readText(const std::string& relative, std::string* error = nullptr);

// Loads (and caches) a template synchronously; nullptr and a logged error when bad.
std::shared_ptr<Template> loadTemplate(const std::string& address, std::vector<std::string>* errors = nullptr);
void clearCache();
// Forgets one cached template (the next load parses its file again).
void dropFromCache(const std::string& address);
// Changes whenever the root changes or the cache is cleared, so caches of
// other asset kinds (meshes) know to drop what they read.
unsigned generation();

}  // namespace Assets
}  // namespace sl
