#include "platform/storage/JsonFile.h"

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace sl::JsonFile {

bool write(const std::string& relative, const OrderedJson& record) {
    return DataFolder::writeTextAtomic(relative, record.dump(4));
}

void quarantine(const std::string& relative, const std::string& reason) {
    auto moved = DataFolder::moveAside(relative);
    std::string where = DataFolder::resolve(relative).value_or(relative).string();
    log::error(where + ": " + reason + (moved ? "; kept aside as " + *moved : "; could not move it aside"));
}

std::optional<nlohmann::json> read(const std::string& relative) {
    auto text = DataFolder::readText(relative);
    if (!text) return std::nullopt;
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        quarantine(relative, "not valid JSON");
        return std::nullopt;
    }
    return value;
}

bool read(const std::string& relative, const std::function<bool(const nlohmann::json&, std::string&)>& apply) {
    auto value = read(relative);
    if (!value) return false;
    std::string reason;
    if (!apply(*value, reason)) {
        quarantine(relative, reason.empty() ? "unexpected content" : reason);
        return false;
    }
    return true;
}

}  // namespace sl::JsonFile
