#include "platform/storage/Prefs.h"

#include <optional>

#include "platform/storage/JsonFile.h"

namespace sl::Prefs {

namespace {
constexpr const char* kFile = "prefs.json";
std::optional<std::map<std::string, int>> gCache;

std::map<std::string, int>& store() {
    if (!gCache) {
        gCache.emplace();
        JsonFile::read(kFile, [](const nlohmann::json& j, std::string& reason) {
            if (!j.is_object()) {
                reason = "expected an object of integers";
                return false;
            }
            std::map<std::string, int> values;
            for (auto& [k, v] : j.items()) {
                if (!v.is_number_integer()) {
                    reason = "value of \"" + k + "\" is not an integer";
                    return false;
                }
                values[k] = v.get<int>();
            }
            *gCache = std::move(values);
            return true;
        });
    }
    return *gCache;
}

void save() {
    JsonFile::OrderedJson j = JsonFile::OrderedJson::object();
    for (auto& [k, v] : store()) j[k] = v;
    JsonFile::write(kFile, j);
}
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
