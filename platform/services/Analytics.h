// The publisher's analytics service, as the game sees it.
//
// The game reports a game-started event at every level load and a
// game-finished event at every level win. A real SDK adapter implements
// AnalyticsService; this build's stand-in appends one JSON line per event to
// analytics.jsonl in the data folder:
//   {"event": "game_started", "level": "17", "time": "2026-12-22T20:00:00Z"}
//   {"event": "game_finished", "completed": true, "score": 12.0, "level": "1", "time": ...}
// and one line for every ad request, show, destroy and ad event (Ads.h):
//   {"event": "ad_request", "format": "interstitial", "unit": "...", "game_time": 3.5, "time": ...}
#pragma once

#include <memory>
#include <string>

namespace sl {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void gameStarted(const std::string& levelId) = 0;
    virtual void gameFinished(bool completed, float score, const std::string& levelId) = 0;
    // What the ads did: `kind` is "ad_request", "ad_show", "ad_loaded" ... (Ads.h),
    // `detail` a reason where there is one. Publisher SDKs without custom
    // events may leave it out.
    virtual void adActivity(const std::string& /*kind*/, const std::string& /*format*/,
                            const std::string& /*unitId*/, const std::string& /*detail*/) {}
};

// Appends events to a JSON-lines file in the data folder.
class LocalAnalytics : public AnalyticsService {
public:
    explicit LocalAnalytics(std::string relativeFile = "analytics.jsonl") : file_(std::move(relativeFile)) {}
    void gameStarted(const std::string& levelId) override;
    void gameFinished(bool completed, float score, const std::string& levelId) override;
    void adActivity(const std::string& kind, const std::string& format, const std::string& unitId,
                    const std::string& detail) override;

private:
    void append(const std::string& line);
    std::string file_;
};

namespace Analytics {
// The active service (the local stand-in unless replaced).
AnalyticsService& service();
void setService(std::unique_ptr<AnalyticsService> service);
}  // namespace Analytics

}  // namespace sl
