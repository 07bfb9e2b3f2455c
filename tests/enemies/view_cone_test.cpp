// The guards' and special enemies' view cones in a small scene built in code:
// a hub, the hero, one enemy at the origin looking along +z.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/FieldOfViewenemy.h"
#include "enemies/FieldOfViewspecialenemy.h"
#include "enemies/ViewConeClient.h"
#include "flow/FixedObjects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Assets.h"
#include <nlohmann/json.hpp>
#include "platform/render/MeshRenderer.h"
#include "player/movement.h"
#include "support/SceneFixture.h"

namespace game {

// Stands in for the enemy a cone serves.
class ConeWatcher : public sl::Component, public ViewConeClient {
    SL_COMPONENT(ConeWatcher)
public:
    bool die = false;
    bool viewtest = false;
    // The cone asks this as it ticks. Once it returns true, the cone empties its mesh and hides.
    bool viewConeOwnerDead() const override { return die; }
    // The way back from the cone: it reports whether the hero is in view, and the tests read that
    // from viewtest.
    void setViewtestFromCone(bool seen) override { viewtest = seen; }
};

SL_REGISTER(ConeWatcher) {
    c.field("die", &ConeWatcher::die);
    c.field("viewtest", &ConeWatcher::viewtest);
}

namespace {

// Taken from the guard's settings, so the tests on changing colour follow a new palette. Whether
// the colours themselves are readable is checked by GuardConeColours.
const sl::Color kOrange = FieldOfViewenemy::kVariant.customColorfalse;
const sl::Color kRed = FieldOfViewenemy::kVariant.customColortrue;

// Counts the triangles that have an area. The special enemy's mesh fills its gaps with the indices
// 0, 0, 0, which draw nothing and are skipped here.
int drawnTriangles(const sl::Mesh& m) {
    int n = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        if (m.indices[i] != m.indices[i + 1] && m.indices[i + 1] != m.indices[i + 2]) ++n;
    return n;
}

template <class Cone>
class ConeScene : public sl::test::SceneFixture {
protected:
    // Builds the hub, then the hero, then the enemy with its watcher and cone, and runs two ticks
    // with the hero far away. Each test therefore starts from a cone that has started up and is
    // hidden.
    void SetUp() override {
        SceneFixture::SetUp();
        sl::GameObject& hubObject = object("FixedObjects");
        hub = &hubObject.addComponent<FixedObjects>();
        hub->setEnabled(false);  // its level start-up has nothing to count here
        hub->enemycounts = 1;

        heroObject = &object("Player");
        heroObject->tag = "Player";
        auto& body = heroObject->addComponent<sl::BoxCollider>();
        // Half the depth, 0.55, is what the proximity cases below count on.
        body.size = {1.1f, 1.56f, 1.1f};
        hero = &heroObject->addComponent<movement>();
        // The hero gives its trigger box its own size on its first frame; keep this one.
        hero->m_ScaleZ = 1.1f;
        hero->m_centerZ = 0;
        hero->start_ = true;
        // At 0 the cone keeps its last result and does not look again, so the tests need 1 from
        // the start.
        hero->say = 1;
        hub->Player = heroObject;

        sl::GameObject& enemy = object("Enemy");
        watcher = &enemy.addComponent<ConeWatcher>();
        sl::GameObject& shown = object("ViewMesh", &enemy.transform());
        renderer = &shown.addComponent<sl::MeshRenderer>();
        cone = &enemy.addComponent<Cone>();
        cone->viewMeshFilter = &shown;
        // Only objects on the Wall layer stop the rays. The hero's own layer is added by the one
        // test that needs it.
        cone->obstacleMask = sl::Layers::bit(sl::Layers::nameToLayer("Wall"));
        // A guard's cone uses these two values to refine its outline at the edges of an obstacle.
        // The special enemy's cone gets them as well and must add no points in spite of them.
        cone->edgeResolveIterations = 4;
        cone->edgeDstThreshold = 0.5f;
        // 30 units is well beyond the reach of either cone.
        placeHero({0, 0, 30});
        ticks(2);
    }

    void placeHero(sl::Vec3 p) { heroObject->transform().setPosition(p); }
    // One physics tick and one frame tick per call.
    void ticks(int n) { frames(n, sl::Time::fixedDeltaTime()); }

    // `center` is the middle and `size` the full extent, so a wall at z 4 with depth 0.5 shows the
    // enemy its face at 3.75. Without the layer the cone's mask would pass over it.
    sl::GameObject& wall(sl::Vec3 center, sl::Vec3 size) {
        sl::GameObject& w = object("Wall");
        w.setLayerByName("Wall");
        w.transform().setPosition(center);
        w.addComponent<sl::BoxCollider>().size = size;
        return w;
    }
    const sl::Mesh& mesh() const { return *cone->viewMesh; }

    // The hero 5 units away, a degree inside and a degree outside the cone's
    // half-angle `half` (given as a number, not read from the cone), on both
    // sides: seen exactly inside.
    void expectSeenUpToTheHalfAngle(float half) {
        const struct {
            float offAxis;  // degrees from the guard's forward, + to the right
            // For a half-angle of 37.5 the rows are 36.5 and -36.5, seen, and 38.5 and -38.5, not
            // seen.
            bool seen;
        } rows[] = {{half - 1, true}, {-(half - 1), true}, {half + 1, false}, {-(half + 1), false}};
        for (const auto& row : rows) {
            // Going far away for two ticks clears the result of the row before, so a "seen" cannot
            // carry over.
            placeHero({0, 0, 30});
            ticks(2);
            const float a = row.offAxis * sl::math::kDegToRad;
            // Angle 0 points along +z, so the sine belongs to x and the cosine to z. At 36.5
            // degrees the hero stands at about (2.97, 0, 4.02).
            placeHero({5 * std::sin(a), 0, 5 * std::cos(a)});
            ticks(1);
            // The hero has to be near enough in each row, so that an unseen result can only come
            // from the angle and not from the distance.
            ASSERT_TRUE(cone->isInFov) << row.offAxis;
            EXPECT_EQ(watcher->viewtest, row.seen) << row.offAxis << " degrees off the axis";
        }
    }
    // The colour on the material, which lags one tick behind the cone's currentcustomColor.
    sl::Color drawnColor() const { return renderer->sharedMaterial->getColor("_Color"); }

    FixedObjects* hub = nullptr;
    sl::GameObject* heroObject = nullptr;
    movement* hero = nullptr;
    ConeWatcher* watcher = nullptr;
    sl::MeshRenderer* renderer = nullptr;
    Cone* cone = nullptr;
};

using GuardCone = ConeScene<FieldOfViewenemy>;
using SpecialCone = ConeScene<FieldOfViewspecialenemy>;

TEST(ViewConeMesh, StepsRoundHalvesToEven) {
    // The products are 7.5, 9, 2.5 and 3.5. The third row tells the rules apart: rounding halves
    // up would give 3, while rounding to even gives 2.
    const std::tuple<float, float, int> cases[] = {{75, 0.1f, 8}, {90, 0.1f, 9}, {25, 0.1f, 2}, {35, 0.1f, 4}};
    for (auto [angle, resolution, steps] : cases) EXPECT_EQ(ViewConeMesh::Steps(angle, resolution), steps) << angle;
}

// The cone is blended over the floor: over every floor and wall colour the
// levels use, the unseen cone must read as orange-yellow and the seen one as
// plain red (not the brown a faint red gives over green).
TEST(GuardConeColours, ReadOverEveryFloorColour) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    std::vector<sl::Color> floors = {{0.62f, 0.80f, 0.56f, 1}, {0.82f, 0.80f, 0.76f, 1}};
    auto text = sl::Assets::readText("settings/wall_colors.json");
    ASSERT_TRUE(text);
    const nlohmann::json settings = nlohmann::json::parse(*text);  // kept alive through the loop
    for (const auto& c : settings["wallColors"]) floors.push_back({c[0], c[1], c[2], 1});
    // Ordinary alpha blending for each channel: the cone's share is its alpha and the floor gets
    // the rest. At alpha 0.5, a channel of 1 over 0.6 gives 0.8.
    auto over = [](const sl::Color& cone, const sl::Color& floor) {
        auto mix = [&](float a, float b) { return a * cone.a + b * (1 - cone.a); };
        return sl::Color{mix(cone.r, floor.r), mix(cone.g, floor.g), mix(cone.b, floor.b), 1};
    };
    for (const sl::Color& floor : floors) {
        const sl::Color seen = over(kRed, floor), unseen = over(kOrange, floor);
        const std::string where = "over " + std::to_string(floor.r) + " " + std::to_string(floor.g) + " " +
                                  std::to_string(floor.b);
        // The margins are taken on the blended colours. Red must lead the stronger of green and
        // blue, and for the unseen cone a loss of blue against the bare floor is what reads as
        // yellow.
        EXPECT_GT(seen.r - std::max(seen.g, seen.b), 0.35f) << "seen red " << where;
        EXPECT_GT(floor.b - unseen.b, 0.15f) << "unseen yellow tint " << where;
        EXPECT_GT(unseen.r, unseen.g - 0.05f) << "unseen not greenish " << where;
        EXPECT_GT(unseen.g - seen.g, 0.3f) << "the two states differ " << where;
    }
}

TEST_F(GuardCone, StartValuesGiveTenVerticesAndSixTriangles) {
    placeHero({0, 0, 10});
    ticks(1);
    ASSERT_TRUE(cone->isInFov);
    EXPECT_EQ(mesh().name, "View Mesh");
    // 75 degrees at 0.1 rays per degree round to 8 steps, which makes 9 rays, and the apex at the
    // enemy is the tenth vertex.
    EXPECT_EQ(mesh().vertices.size(), 10u);
    // Three fewer triangles than rays: (9 - 3) * 3 = 18 indices. The loop below checks that they
    // form a fan round vertex 0, so the last one ends at vertex 7.
    ASSERT_EQ(mesh().indices.size(), 18u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(mesh().indices[3 * k], 0u);
        EXPECT_EQ(mesh().indices[3 * k + 1], k + 1);
        EXPECT_EQ(mesh().indices[3 * k + 2], k + 2);
    }
    EXPECT_EQ(mesh().vertices[0], sl::Vec3(0));
    // The leftmost ray at full range, pushed forward by the cut-away.
    const float a = -37.5f * sl::math::kDegToRad;
    const sl::Vec3 first = mesh().vertices[1];
    EXPECT_NEAR(first.x, 7.5f * std::sin(a), 1e-4f);
    EXPECT_NEAR(first.z, 7.5f * std::cos(a) + 0.2f, 1e-4f);
    const sl::Vec3 middle = mesh().vertices[5];  // ray 4 of 0 … 8 looks straight ahead
    EXPECT_NEAR(middle.x, 0, 1e-4f);
    EXPECT_NEAR(middle.z, 7.7f, 1e-4f);
}

TEST_F(GuardCone, SeesWithinRangePlusOneAndTurnsRedOneTickLater) {
    struct Case {
        sl::Vec3 hero;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 10}, false},  // near enough for the proximity stage (11), beyond sight (8.5)
        {{0, 0, 8}, true},    // past the drawn range 7.5, inside the view test's 8.5
        {{0, 0, -2}, false},  // behind: 180° admits it, the cone's 37.5° does not
        {{4, 0, 4}, false},   // 45° off the axis
    };
    for (const Case& c : cases) {
        // Each case begins with a hidden cone and no target, so the answer comes from the one tick
        // that follows the move.
        placeHero({0, 0, 30});
        ticks(2);
        const sl::Color before = cone->currentcustomColor;  // a hidden cone keeps its last choice
        placeHero(c.hero);
        ticks(1);
        EXPECT_TRUE(cone->isInFov) << c.hero.z;
        EXPECT_TRUE(renderer->enabled());
        EXPECT_EQ(watcher->viewtest, c.seen) << c.hero.x << "," << c.hero.z;
        EXPECT_EQ(cone->visibleTargets.size(), c.seen ? 1u : 0u);
        // The choice is visible in the cone's own field at once, while the material still has the
        // earlier colour until the next tick.
        EXPECT_EQ(cone->currentcustomColor, c.seen ? kRed : kOrange);
        EXPECT_EQ(drawnColor(), before) << "the colour chosen in a tick shows on the next one";
        ticks(1);
        EXPECT_EQ(drawnColor(), c.seen ? kRed : kOrange);
    }
}

TEST_F(GuardCone, SeesJustInsideItsHalfAngleOfThirtySevenAndAHalfDegreesAndNotJustOutside) {
    expectSeenUpToTheHalfAngle(37.5f);
}

TEST_F(GuardCone, ProximityHoldsWhileTheHeroBodyReachesTheRadius) {
    // The hero's box reaches 0.55 towards the guard.
    const std::pair<float, bool> cases[] = {{10.9f, true}, {11.4f, true}, {11.7f, false}, {14, false}};
    // The near side of the body decides against the radius of 11: from 11.4 it reaches 10.85 and
    // is near, from 11.7 it reaches 11.15 and is not.
    for (auto [z, near] : cases) {
        placeHero({0, 0, z});
        ticks(1);
        EXPECT_EQ(cone->isInFov, near) << z;
        EXPECT_EQ(renderer->enabled(), near) << z;
        // Each of these distances is beyond the sight range of 8.5, so being near must not count
        // as being seen.
        EXPECT_FALSE(watcher->viewtest);
    }
}

TEST_F(GuardCone, HeroSharingALayerWithWallsStillGetsSeen) {
    // Now the rays could stop at the hero's own body. The cone has to ignore that body and nothing
    // else.
    cone->obstacleMask |= sl::Layers::bit(heroObject->layer);
    placeHero({0, 0, 5});
    ticks(1);
    EXPECT_TRUE(watcher->viewtest);
    EXPECT_NEAR(mesh().vertices[5].z, 7.7f, 1e-4f) << "the hero's body does not clip the cone";
    // A real wall between the two, with its face at 2.75 and the hero at 5, must still block the
    // view under the widened mask.
    wall({0, 0.5f, 3}, {2, 3, 0.5f});
    ticks(1);
    EXPECT_FALSE(watcher->viewtest);
}

TEST_F(GuardCone, ObstacleClipsTheConeAndBlocksTheView) {
    // The wall covers x from -1 to 1 with its face at z 3.75, which is about 15 degrees to either
    // side. Rays are 9.375 degrees apart, so the middle three hit it and those at 18.75 degrees
    // pass.
    wall({0, 0.5f, 4}, {2, 3, 0.5f});
    placeHero({0, 0, 8});
    ticks(1);
    EXPECT_TRUE(cone->isInFov);
    EXPECT_FALSE(watcher->viewtest);
    EXPECT_EQ(cone->currentcustomColor, kOrange);

    // Rays 3 … 5 stop at the wall's face; each of its two sides adds edge points.
    const std::vector<sl::Vec3>& points = cone->viewPoints();
    // The 9 regular rays are taken off, and what remains was added by the edge search: one or two
    // points for each side of the wall.
    const size_t edgePoints = points.size() - 9;
    EXPECT_GE(edgePoints, 2u);
    EXPECT_LE(edgePoints, 4u);
    EXPECT_EQ(mesh().vertices.size(), points.size() + 1);
    // The same relation as for the open cone: one vertex more than there are points, and three
    // triangles fewer.
    EXPECT_EQ(mesh().indices.size(), (points.size() - 3) * 3);
    // View points are world positions, and their length is the ray's length because this guard
    // stands at the origin. An open ray measures 7.5, so 7.4 separates the stopped ones.
    const auto clipped = std::count_if(points.begin(), points.end(), [](const sl::Vec3& p) {
        return glm::length(p) < 7.4f;
    });
    EXPECT_GE(clipped, 3);
    const sl::Vec3 nearest = *std::min_element(points.begin(), points.end(), [](const sl::Vec3& a, const sl::Vec3& b) {
        return glm::length(a) < glm::length(b);
    });
    // Exactly the wall's face, 4 - 0.25. The forward push of 0.2 is part of the mesh and not of
    // the view points.
    EXPECT_NEAR(nearest.z, 3.75f, 1e-3f);

    cone->edgeResolveIterations = 0;
    ticks(1);
    EXPECT_EQ(cone->viewPoints().size(), 9u) << "an edge search without steps adds nothing";
    EXPECT_EQ(mesh().vertices.size(), 10u);
}

TEST_F(GuardCone, GateKeepsTheLastResultAndHidesWhenFarOrDead) {
    placeHero({0, 0, 8});
    ticks(1);
    ASSERT_TRUE(watcher->viewtest);

    // Before the first drag the last result stands, and the cone follows the guard.
    hero->say = 0;
    placeHero({0, 0, 30});
    cone->transform().setPosition({1, 0, 0});
    ticks(1);
    EXPECT_TRUE(cone->isInFov);
    EXPECT_TRUE(watcher->viewtest);
    // View point 4 is the middle ray. Its x of 1 shows that the outline was rebuilt at the guard's
    // new place although the search for the hero was paused.
    EXPECT_NEAR(cone->viewPoints()[4].x, 1, 1e-4f);

    hero->say = 1;
    // With the gate open again the same far hero is judged anew: the old result is dropped, the
    // mesh emptied and the renderer switched off.
    ticks(1);
    EXPECT_FALSE(cone->isInFov);
    EXPECT_FALSE(watcher->viewtest);
    EXPECT_TRUE(mesh().vertices.empty());
    EXPECT_FALSE(renderer->enabled());

    // The guard now stands at x 1, so this is straight in front of it. The cone must be showing
    // again, or the check for the dead guard would prove nothing.
    placeHero({1, 0, 5});
    ticks(1);
    ASSERT_TRUE(renderer->enabled());
    watcher->die = true;
    ticks(1);
    EXPECT_TRUE(mesh().vertices.empty());
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(GuardCone, RebuildReusesTheMeshArrays) {
    placeHero({0, 0, 10});
    ticks(1);
    // The addresses of both arrays are noted while the cone is shown. If hiding it gave the
    // storage back, or a rebuild allocated anew, they could change.
    const sl::Vec3* vertices = mesh().vertices.data();
    const std::uint32_t* indices = mesh().indices.data();
    for (int i = 0; i < 20; ++i) {
        // The loop ends on 19, an odd number, so the last tick shows the cone and the mesh has
        // content when the addresses are compared.
        placeHero({0, 0, i % 2 ? 10.0f : 30.0f});  // shown, hidden, shown…
        ticks(1);
    }
    EXPECT_FALSE(mesh().vertices.empty());
    EXPECT_EQ(mesh().vertices.data(), vertices);
    EXPECT_EQ(mesh().indices.data(), indices);
}

TEST_F(GuardCone, BonusLevelHidesTheConeButTheGuardSeesFarther) {
    sl::GameObject& level = object("bonus");
    level.tag = "level";
    // Start-up already ran in SetUp, before the level object existed, so it is repeated here to
    // make the cone take notice of it.
    cone->Starting();
    EXPECT_FLOAT_EQ(cone->viewRadius, 12.5f);
    EXPECT_FLOAT_EQ(cone->maxRadius, 12.5f);
    // 13 lies inside both limits: the body reaches 12.45 against the proximity radius of 12.5, and
    // sight goes to 12.5 + 1 = 13.5.
    placeHero({0, 0, 13});
    ticks(1);
    EXPECT_TRUE(watcher->viewtest);
    EXPECT_TRUE(mesh().vertices.empty());
}

TEST_F(SpecialCone, TenPointsAndEveryOtherSliceDrawn) {
    EXPECT_FLOAT_EQ(cone->viewAngle, 90);
    EXPECT_FLOAT_EQ(cone->viewRadius, 7.9f);
    EXPECT_FLOAT_EQ(cone->maxRadius, 9);
    placeHero({0, 0, 8.5f});
    ticks(1);
    ASSERT_TRUE(cone->isInFov);
    // 90 degrees at 0.1 rays per degree are 9 steps and so 10 rays. Unlike the guard's, this mesh
    // has no more vertices than rays, although the apex is one of them.
    EXPECT_EQ(cone->viewPoints().size(), 10u);
    EXPECT_EQ(mesh().vertices.size(), 10u);
    // Room for 8 triangles, every second one collapsed to 0, 0, 0. Four slices are drawn with gaps
    // between them, and the index count does not change.
    ASSERT_EQ(mesh().indices.size(), 24u);
    EXPECT_EQ(drawnTriangles(mesh()), 4);
    const std::vector<std::uint32_t> expected = {0, 1, 2, 0, 0, 0, 0, 3, 4, 0, 0, 0,
                                                 0, 5, 6, 0, 0, 0, 0, 7, 8, 0, 0, 0};
    EXPECT_EQ(mesh().indices, expected);
    // The first ray leaves at 45 degrees, so z is about 5.59, and this cone is pushed forward by
    // 0.5 where the guard's is pushed by 0.2.
    EXPECT_NEAR(mesh().vertices[1].z, 7.9f * std::cos(45 * sl::math::kDegToRad) + 0.5f, 1e-4f);
    EXPECT_TRUE(watcher->viewtest);  // 8.5 ≤ 7.9 + 1
    ticks(1);
    EXPECT_EQ(drawnColor(), kRed) << "the boss's cone is as strong as a guard's";
}

TEST_F(SpecialCone, SeesJustInsideItsHalfAngleOfFortyFiveDegreesAndNotJustOutside) {
    expectSeenUpToTheHalfAngle(45);
}

TEST_F(SpecialCone, NoEdgeSearchOnATenRayCone) {
    wall({0, 0.5f, 4}, {2, 3, 0.5f});
    placeHero({0, 0, 8.5f});
    ticks(1);
    EXPECT_FALSE(watcher->viewtest);
    // The same wall adds two to four points to a guard's outline. Here the count stays at the ten
    // rays, while the view is still blocked.
    EXPECT_EQ(cone->viewPoints().size(), 10u);
}

}  // namespace
}  // namespace game
