/*
 * Steps particle bursts, stock effect templates and line ribbons through fixed situations and
 * checks the resulting positions, counts and geometry. The particle tests take an emitter from one
 * factory, override a few fields before play(), and advance time by hand with simulate(), so no
 * result depends on a clock. The template test gets its emitters from asset files instead. The
 * line tests build a ribbon directly from points and check how a renderer stores its points and
 * turns them into world space.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace sl {
namespace {

class Particles : public ::testing::Test {
protected:
    // Both ends of the lifetime range are 0.5, so a whole burst expires together, and the 0.2
    // duration ends well before that.
    ParticleSystem& make() {
        auto& o = scene_.createObject("Effect");
        o.transform().setLocalPosition({1, 2, 3});
        auto& ps = o.addComponent<ParticleSystem>();
        ps.burstCount = 10;
        ps.lifetime = {0.5f, 0.5f};
        ps.duration = 0.2f;
        return ps;
    }
    Scene scene_;
};

TEST_F(Particles, SameSeedGivesTheSameParticles) {
    // Seeding inside the lambda restarts the random sequence for each new emitter. Five steps of
    // 0.025 come to 0.125 seconds, short of the 0.5 lifetime, so all ten particles are still there
    // to compare.
    auto run = [&] {
        Random::seed(42);
        ParticleSystem& ps = make();
        ps.play();
        for (int i = 0; i < 5; ++i) ps.simulate(0.025f);
        std::vector<Vec3> out;
        for (auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
}

TEST_F(Particles, BurstFallsAndDiesAndTheRunEnds) {
    ParticleSystem& ps = make();
    ps.spreadAngle = 0;  // straight up
    ps.speed = {0, 0};
    ps.shapeRadius = 0;
    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
    // At 0.25 the duration of 0.2 is over but the particles still live; with no speed, only
    // gravity can have moved them from y = 2.
    ps.simulate(0.25f);
    EXPECT_LT(ps.particles()[0].position.y, 2.0f);  // gravity
    EXPECT_NEAR(ps.particles()[0].position.x, 1.0f, 1e-5f);
    ps.simulate(0.3f);  // past lifetime and duration
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, StopEndsPlayingButLetsParticlesLiveAndEmitRespectsTheCap) {
    ParticleSystem& ps = make();
    ps.looping = true;
    ps.maxParticles = 15;
    ps.play();
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
    // Ten are alive and the cap is 15, so only five of the hundred requested are added.
    ps.emit(100);
    EXPECT_EQ(ps.particleCount(), 15);
    ps.simulate(0);  // frozen time moves nothing
    EXPECT_EQ(ps.particleCount(), 15);
}

TEST_F(Particles, DisabledEmissionPlaysWithoutParticlesAndQuadsFaceTheCamera) {
    ParticleSystem& ps = make();
    ps.emissionEnabled = false;
    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    // A direct emit() still works with emission disabled; the switch only holds back the burst.
    ps.emit(2);
    Mesh quads;
    ps.appendQuads({1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.vertices.size(), 8u);
    ASSERT_EQ(quads.indices.size(), 12u);
    // Vertices 0 to 3 belong to the first particle and 4 to 7 to the second, which the address
    // comparison tells apart. The quads are spanned by x and y, so each corner keeps its
    // particle's z.
    for (const Vec3& v : quads.vertices) EXPECT_NEAR(v.z, ps.particles()[&v < &quads.vertices[4] ? 0 : 1].position.z, 1e-5f);
}

// The stock effects the game spawns: each loads, waits for play() and bursts.
TEST(EffectTemplates, LoadIdleAndBurstOnPlay) {
    for (const char* name : {"effects/hit", "effects/blood", "effects/money", "effects/celebration"}) {
        auto tpl = Assets::loadTemplate(name);
        ASSERT_TRUE(tpl) << name;
        Scene scene;
        GameObject* o = tpl->instantiate(scene);
        ASSERT_TRUE(o) << name;
        auto* ps = o->getComponent<ParticleSystem>();
        ASSERT_TRUE(ps) << name;
        EXPECT_FALSE(ps->playOnAwake) << name;
        ps->play();
        EXPECT_GT(ps->particleCount(), 0) << name;
    }
}

TEST(LineRibbon, HasTwoVerticesPerPointAtTheGivenWidthFacingTheEye) {
    std::vector<Vec3> pts = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
    Mesh ribbon;
    buildRibbon(pts, 0.5f, {1, 0, 0, 1}, {0, 10, 5}, ribbon);
    ASSERT_EQ(ribbon.vertices.size(), 6u);
    ASSERT_EQ(ribbon.indices.size(), 12u);
    ASSERT_EQ(ribbon.colors.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        Vec3 across = ribbon.vertices[2 * i + 1] - ribbon.vertices[2 * i];
        EXPECT_NEAR(glm::length(across), 0.5f, 1e-5f);
        EXPECT_NEAR(across.y, 0.0f, 1e-5f);  // seen from above, the ribbon lies flat
    }
    // A single point has no direction to widen across. The mesh still holds the six vertices from
    // before, so this also shows that old contents are dropped.
    buildRibbon({{0, 0, 0}}, 0.5f, {1, 1, 1, 1}, {0, 1, 0}, ribbon);
    EXPECT_TRUE(ribbon.vertices.empty());
}

TEST(LineRenderer, PositionsAreWrittenInPlaceAndLocalPointsFollowTheObject) {
    Scene scene;
    auto& o = scene.createObject("Arc");
    o.transform().setLocalPosition({0, 1, 0});
    auto& line = o.addComponent<LineRenderer>();
    line.setPositionCount(3);
    const Vec3* storage = line.points.data();
    line.setPosition(1, {2, 0, 0});
    line.setPosition(7, {9, 9, 9});  // ignored
    EXPECT_EQ(line.points.data(), storage);
    EXPECT_EQ(line.getPosition(1), Vec3(2, 0, 0));
    line.useWorldSpace = false;
    std::vector<Vec3> world;
    // The object sits at y = 1, so the local point (2, 0, 0) comes out as (2, 1, 0).
    line.worldPoints(world);
    EXPECT_EQ(world[1], Vec3(2, 1, 0));
}

}  // namespace
}  // namespace sl
