/*
 * Turns game and ad events into single-line JSON records and appends them to one file in the data
 * folder. Each reporting method fills an object, stamps it with UTC time and hands the text to
 * append. The active service is created on first use.
 */
#include "platform/services/Analytics.h"

#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"

namespace sl {

namespace {
std::string utcNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

void LocalAnalytics::append(const std::string& line) {
    // Appended, not rewritten: an event costs the same however long the log.
    DataFolder::appendLine(file_, line);
}

void LocalAnalytics::gameStarted(const std::string& levelId) {
    // The ordered variant keeps keys in the order they are assigned, so a line starts with its
    // event name.
    nlohmann::ordered_json j;
    j["event"] = "game_started";
    j["level"] = levelId;
    j["time"] = utcNow();
    // Without an indent argument dump() puts out one line and escapes line breaks inside strings,
    // which keeps one record per line.
    append(j.dump());
}

void LocalAnalytics::gameFinished(bool completed, float score, const std::string& levelId) {
    nlohmann::ordered_json j;
    j["event"] = "game_finished";
    j["completed"] = completed;
    j["score"] = score;
    j["level"] = levelId;
    j["time"] = utcNow();
    append(j.dump());
}

void LocalAnalytics::adActivity(const std::string& kind, const std::string& format, const std::string& unitId,
                                const std::string& detail) {
    nlohmann::ordered_json j;
    j["event"] = kind;
    j["format"] = format;
    j["unit"] = unitId;
    if (!detail.empty()) j["detail"] = detail;
    // For example 3.50049 becomes 3500.49, rounds to 3500 and is written as 3.5.
    j["game_time"] = std::round(Time::time() * 1000.0) / 1000.0;  // ms: enough to read, no float noise
    j["time"] = utcNow();
    append(j.dump());
}

namespace Analytics {
namespace {
std::unique_ptr<AnalyticsService>& slot() {
    static std::unique_ptr<AnalyticsService> s = std::make_unique<LocalAnalytics>();
    return s;
}
}  // namespace
AnalyticsService& service() { return *slot(); }
// Null restores a new LocalAnalytics; the old service is destroyed, and references to it with it.
void setService(std::unique_ptr<AnalyticsService> s) { slot() = s ? std::move(s) : std::make_unique<LocalAnalytics>(); }
}  // namespace Analytics

}  // namespace sl
