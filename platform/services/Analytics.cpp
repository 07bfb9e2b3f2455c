#include "platform/services/Analytics.h"

#include <ctime>

#include <nlohmann/json.hpp>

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
    // Written whole through the atomic writer: the file never holds half a line.
    std::string content = DataFolder::readText(file_).value_or("");
    if (!content.empty() && content.back() != '\n') content += '\n';
    DataFolder::writeTextAtomic(file_, content + line + "\n");
}

void LocalAnalytics::gameStarted(const std::string& levelId) {
    nlohmann::ordered_json j;
    j["event"] = "game_started";
    j["level"] = levelId;
    j["time"] = utcNow();
    append(j.dump());
}

void LocalAnalytics::gameFinished(bool completed, int score, const std::string& levelId) {
    nlohmann::ordered_json j;
    j["event"] = "game_finished";
    j["completed"] = completed;
    j["score"] = score;
    j["level"] = levelId;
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
void setService(std::unique_ptr<AnalyticsService> s) { slot() = s ? std::move(s) : std::make_unique<LocalAnalytics>(); }
}  // namespace Analytics

}  // namespace sl
