// The local analytics stand-in writes one JSON line per event.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "support/TempDir.h"

namespace sl {
namespace {

// Sends a start and a finish event to LocalAnalytics, then reads the log back and parses each line
// as a JSON document of its own.
TEST(Analytics, AppendsOneJsonLinePerEvent) {
    test::TempDir dir;
    LocalAnalytics a;
    a.gameStarted("17");
    a.gameFinished(true, 12, "1");
    std::istringstream lines(*DataFolder::readText("analytics.jsonl"));
    std::string first, second, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    // An empty remainder after the last newline is accepted; a third line with text is not.
    EXPECT_FALSE(std::getline(lines, extra) && !extra.empty());
    auto j1 = nlohmann::json::parse(first), j2 = nlohmann::json::parse(second);
    EXPECT_EQ(j1["event"], "game_started");
    EXPECT_EQ(j1["level"], "17");
    EXPECT_TRUE(j1["time"].is_string());
    EXPECT_EQ(j2["event"], "game_finished");
    EXPECT_EQ(j2["completed"], true);
    // The comparison with 12.0 would also accept an integer 12, so the stored number type needs
    // its own check.
    EXPECT_TRUE(j2["score"].is_number_float()) << "the SDK takes the score as a float";
    EXPECT_EQ(j2["score"], 12.0);
    EXPECT_EQ(j2["level"], "1");
}

}  // namespace
}  // namespace sl
