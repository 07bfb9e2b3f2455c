#include "platform/storage/Prefs.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonFile.h"

namespace sl::Prefs {

namespace {
constexpr const char* kFile = "prefs.json";
std::optional<std::map<std::string, int>> gCache;

void save();

// Every member that is an integer in int range is kept; a bad member (another
// type, or a number no int can hold) is reported and dropped alone, the
// original file is kept aside and the good keys are written back at once.
std::map<std::string, int>& store() {
    if (!gCache) {
        gCache.emplace();
        auto j = JsonFile::read(kFile);  // not JSON at all: kept aside, empty store
        if (!j) return *gCache;
        if (!j->is_object()) {
            JsonFile::quarantine(kFile, "expected an object of integers");
            return *gCache;
        }
        std::vector<std::string> dropped;
        for (auto& [k, v] : j->items()) {
            const bool fits = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                              : v.is_number_integer() ? v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX
                                                      : false;
            if (fits) (*gCache)[k] = v.get<int>();
            else dropped.push_back("\"" + k + "\": " + v.dump());
        }
        if (!dropped.empty()) {
            std::string list;
            for (const auto& d : dropped) list += (list.empty() ? "" : ", ") + d;
            JsonFile::quarantine(kFile, "dropped " + list + " (not an integer the game can hold)");
            save();
        }
    }
    return *gCache;
}

JsonFile::OrderedJson storeJson() {
    JsonFile::OrderedJson j = JsonFile::OrderedJson::object();
    for (auto& [k, v] : store()) j[k] = v;
    return j;
}

void save() { JsonFile::write(kFile, storeJson()); }
}  // namespace

bool hasKey(const std::string& key) { return store().count(key) > 0; }

int getInt(const std::string& key, int defaultValue) {
    auto& s = store();
    auto it = s.find(key);
    return it == s.end() ? defaultValue : it->second;
}

void setInt(const std::string& key, int value) {
    auto& s = store();
    auto it = s.find(key);
    if (it != s.end() && it->second == value) return;
    s[key] = value;
    save();
}

bool setIntTogether(const std::string& key, int value, const std::vector<std::pair<std::string, std::string>>& others) {
    store()[key] = value;
    std::vector<std::pair<std::string, std::string>> files = others;
    files.emplace_back(kFile, JsonFile::text(storeJson()));
    return DataFolder::writeTogether(files);
}

void deleteKey(const std::string& key) {
    if (store().erase(key)) save();
}

void deleteAll() {
    store().clear();
    save();
}

std::map<std::string, int> all() { return store(); }
void reload() { gCache.reset(); }

}  // namespace sl::Prefs
