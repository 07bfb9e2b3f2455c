/*
 * Turns asset addresses into files below one root folder and keeps the templates parsed from them.
 * An address is looked up in the optional address map, or gets ".json" appended, and either result
 * passes through path() before it is opened. The root, template cache, address map and set of
 * loads in progress live in function-local statics, each set up on first use. Changing the root
 * empties the cache and the map, since both were read from the old folder.
 */
#include "platform/scene/Assets.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"
#include "platform/system/AssetRoot.h"

namespace sl::Assets {

namespace fs = std::filesystem;

namespace {
fs::path& rootRef() {
    static fs::path r = assetroot::defaultAssetRoot();
    return r;
}
std::map<std::string, std::shared_ptr<Template>>& cache() {
    static std::map<std::string, std::shared_ptr<Template>> c;
    return c;
}
// An address stays here only while its file is being parsed, so a load of the same address from
// within that parse is refused instead of recursing without end.
std::set<std::string>& loading() {
    static std::set<std::string> s;
    return s;
}
std::optional<std::map<std::string, std::string>>& addressMap() {
    static std::optional<std::map<std::string, std::string>> m;
    return m;
}
// The map is created before the file is read, so a missing or malformed addresses.json leaves it
// empty and is not tried again until clearCache(). Entries whose value is not a string are
// skipped.
const std::map<std::string, std::string>& addresses() {
    auto& m = addressMap();
    if (!m) {
        m.emplace();
        if (auto text = readText("addresses.json")) {
            auto j = sl::files::parseOrDiscarded(*text);
            if (j.is_object()) {
                for (auto& [k, v] : j.items())
                    if (v.is_string()) (*m)[k] = v.get<std::string>();
            } else {
                log::error((root() / "addresses.json").string() + ": expected an object of address: file");
            }
        }
    }
    return *m;
}
}  // namespace

void setRoot(const fs::path& root) {
    rootRef() = fs::absolute(root);
    clearCache();
}
fs::path root() { return rootRef(); }

std::optional<fs::path> path(const std::string& relative) { return files::inside(root(), relative); }

std::optional<std::string> readText(const std::string& relative, std::string* error) {
    auto p = path(relative);
    if (!p && error) *error = relative + ": not a path inside the asset folder";
    return p ? files::readWhole(*p, error) : std::nullopt;
}

std::optional<fs::path> fileOf(const std::string& address) {
    auto& m = addresses();
    if (auto it = m.find(address); it != m.end()) return path(it->second);
    return path(address + ".json");
}

// Only successes are cached: a failed address is parsed and logged again on the next call. Errors
// are appended to `errorsOut`, after whatever it already holds.
std::shared_ptr<Template> loadTemplate(const std::string& address, std::vector<std::string>* errorsOut) {
    if (auto it = cache().find(address); it != cache().end()) return it->second;
    std::vector<std::string> errors;
    std::shared_ptr<Template> tpl;
    auto file = fileOf(address);
    if (!file) {
        errors.push_back("asset address '" + address + "' is not a file below the asset folder");
    } else if (loading().count(address)) {
        errors.push_back(file->string() + ": template nests itself");
    } else {
        loading().insert(address);
        tpl = Template::fromFile(file->string(), errors);
        loading().erase(address);
    }
    if (!tpl) {
        for (auto& e : errors) log::error(e);
        if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
        return nullptr;
    }
    cache()[address] = tpl;
    return tpl;
}

// Unlike clearCache(), this leaves generation() and the address map as they are.
void dropFromCache(const std::string& address) { cache().erase(address); }

namespace {
unsigned gGeneration = 0;
}

unsigned generation() { return gGeneration; }

void clearCache() {
    ++gGeneration;
    cache().clear();
    addressMap().reset();
}

}  // namespace sl::Assets
