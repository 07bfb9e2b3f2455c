// Dead guards and special enemies fall as one body and lie on the floor until
// they are deactivated: every rag-doll piece stays above the floor and close
// to the others.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/CallerLine.h"
#include "support/Runner.h"

namespace game {
namespace {

using nlohmann::json;
using sl::test::RunResult;

// Checks the rag-doll pieces (bones with a rigid body) below `root`.
void expectLyingTogether(const json& snapshot, const std::string& root, SL_CALLER) {
    SL_TRACE_CALLER;
    const json* hips = nullptr;
    int pieces = 0;
    for (const auto& o : snapshot["objects"])
        if (o["path"].get<std::string>().rfind(root + "/", 0) == 0 && o["name"] == "hips") hips = &o;
    ASSERT_NE(hips, nullptr) << root;
    for (const auto& o : snapshot["objects"]) {
        const std::string path = o["path"];
        if (path.rfind(root + "/", 0) != 0) continue;
        bool body = false;
        for (const auto& c : o["components"]) body = body || c["type"] == "Rigidbody";
        if (!body || path == root) continue;
        ++pieces;
        EXPECT_GT(o["position"][1].get<float>(), -0.2f) << path << " sank into the floor";
        EXPECT_LT(o["position"][1].get<float>(), 1.2f) << path << " is not lying down";
        const float dx = o["position"][0].get<float>() - (*hips)["position"][0].get<float>();
        const float dz = o["position"][2].get<float>() - (*hips)["position"][2].get<float>();
        EXPECT_LT(std::hypot(dx, dz), 2.8f) << path << " came apart from the body";
    }
    EXPECT_EQ(pieces, 11) << root;
}

TEST(RagDolls, GuardAndSpecialEnemyLieOnTheFloorInOnePieceUntilTheyVanish) {
    RunResult r = sl::test::runScenario("ragdolls_fall.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    std::string boss;
    for (const auto& o : r.snapshot("boss down")["objects"]) {
        const std::string path = o["path"];
        if (path.size() > 5 && path.substr(path.size() - 5) == "/Boss" && o["active_in_hierarchy"] == true) boss = path;
    }
    ASSERT_FALSE(boss.empty());
    expectLyingTogether(r.snapshot("boss down"), boss);  // 1.4 s after its death, before it freezes
    expectLyingTogether(r.snapshot("guard down"), "SahneLeveli/bosslevel/AllAgents/Guards/Guard0/Enemynormal");
}

}  // namespace
}  // namespace game
