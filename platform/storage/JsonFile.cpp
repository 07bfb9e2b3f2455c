/*
 * Writes records as text through DataFolder and reads them back in stages: text, parsed value,
 * then the caller's own check. A failure at a later stage, or something unreadable in the file's
 * place, goes to quarantine, which tries to move the file and logs why; a missing file gives an
 * empty result with no report.
 */
#include "platform/storage/JsonFile.h"

#include <filesystem>

#include "platform/storage/Files.h"

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace sl::JsonFile {

std::string text(const OrderedJson& record) { return record.dump(4); }

bool write(const std::string& relative, const OrderedJson& record) {
    return DataFolder::writeTextAtomic(relative, text(record));
}

void quarantine(const std::string& relative, const std::string& reason) {
    // Move first, so that the log line can give the new name or say that the move failed.
    auto moved = DataFolder::moveAside(relative);
    std::string where = DataFolder::resolve(relative).value_or(relative).string();
    log::error(where + ": " + reason + (moved ? "; kept aside as " + *moved : "; could not move it aside"));
}

std::optional<nlohmann::json> read(const std::string& relative) {
    std::string error;
    auto text = DataFolder::readText(relative, &error);
    if (!text) {
        // Missing reads as missing; anything else in its place (a directory,
        // a FIFO, a huge file) is damage.
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link counts as damage.
        auto path = DataFolder::resolve(relative);
        if (path && std::filesystem::symlink_status(*path, ec).type() != std::filesystem::file_type::not_found && !ec)
            quarantine(relative, error.substr(error.find(": ") == std::string::npos ? 0 : error.find(": ") + 2));
        return std::nullopt;
    }
    auto value = files::parseJson(*text, relative, error);
    if (!value) {
        // The message starts with the name and ": "; for prefs.json that is 12 characters to skip.
        quarantine(relative, error.substr(relative.size() + 2));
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
