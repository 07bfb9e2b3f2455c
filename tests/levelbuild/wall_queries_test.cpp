// The merged walls of every shipped level answer ray casts and overlap
// queries through their boxes exactly as through their triangles: the same
// collider, distance and normal for every ray, the same colliders for every
// sphere. Each level is laid out as the game lays it out (its combiners run
// on the first frame); the queries, drawn from a fixed seed round each wall,
// are asked once with the boxes and once with the boxes taken away.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "flow/SahneLeveli.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "support/SceneFixture.h"
#include "support/ShippedLevels.h"

namespace game {
namespace {

struct Ray {
    sl::Vec3 from, direction;
    float length;
};
struct Sphere {
    sl::Vec3 centre;
    float radius;
};

struct Answers {
    std::vector<sl::RaycastHit> first;           // one a ray (collider null: no hit)
    std::vector<std::vector<sl::RaycastHit>> all;
    std::vector<std::vector<sl::Collider*>> touched;
};

Answers ask(const std::vector<Ray>& rays, const std::vector<Sphere>& spheres) {
    Answers a;
    for (const Ray& r : rays) {
        sl::RaycastHit hit;
        if (!sl::Physics::raycast(r.from, r.direction, &hit, r.length)) hit = {};
        a.first.push_back(hit);
        sl::RaycastHit buffer[16];
        const int n = sl::Physics::raycastAll(r.from, r.direction, buffer, 16, r.length);
        a.all.emplace_back(buffer, buffer + n);
    }
    for (const Sphere& s : spheres) {
        sl::Collider* buffer[64];
        const int n = sl::Physics::overlapSphere(s.centre, s.radius, buffer, 64);
        a.touched.emplace_back(buffer, buffer + n);
    }
    return a;
}

// Two colliders with coincident faces (a wall's face against a crate's) tie:
// which comes first is down to the last bit of a float, in either answer.
void expectSameHit(const sl::RaycastHit& boxes, const sl::RaycastHit& mesh, const std::string& what) {
    if (boxes.collider != mesh.collider && boxes.collider && mesh.collider &&
        std::abs(boxes.distance - mesh.distance) <= 1e-5f)
        return;
    EXPECT_EQ(boxes.collider, mesh.collider) << what << " at " << boxes.distance << " / " << mesh.distance;
    if (!boxes.collider || boxes.collider != mesh.collider) return;
    EXPECT_NEAR(boxes.distance, mesh.distance, 1e-4f) << what;
    EXPECT_NEAR(glm::length(boxes.normal - mesh.normal), 0.0f, 1e-4f) << what;
}

class ShippedWalls : public sl::test::SceneFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedWalls, AnswerQueriesThroughTheirBoxesAsThroughTheirTriangles) {
    const std::string address = GetParam();
    auto tpl = sl::Assets::loadTemplate(address);
    ASSERT_TRUE(tpl) << address;
    sl::GameObject& loader = object("SahneLeveli");
    ASSERT_NE(tpl->instantiate(*scene, &loader.transform()), nullptr);
    loader.addComponent<SahneLeveli>().address = address;
    frames(2);

    std::vector<sl::MeshCollider*> walls;
    scene->visitInOrder([&](sl::GameObject& o) {
        auto* c = o.getComponent<sl::MeshCollider>();
        if (c && o.activeInHierarchy() && !c->boxes.empty()) walls.push_back(c);
        return false;
    });
    ASSERT_FALSE(walls.empty()) << address << ": no wall answers through boxes";

    std::mt19937 rng(20270104);
    std::vector<Ray> rays;
    std::vector<Sphere> spheres;
    for (sl::MeshCollider* wall : walls) {
        sl::Vec3 lo(1e9f), hi(-1e9f);
        const sl::Mat4& m = wall->transform().localToWorld();
        for (const sl::Vec3& v : wall->mesh->vertices) {
            const sl::Vec3 w = sl::Vec3(m * sl::Vec4(v, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        lo -= sl::Vec3(2.0f);
        hi += sl::Vec3(2.0f);
        std::uniform_real_distribution<float> x(lo.x, hi.x), y(lo.y, hi.y), z(lo.z, hi.z), unit(-1.0f, 1.0f),
            length(0.5f, 20.0f), radius(0.05f, 8.0f);
        for (int i = 0; i < 400; ++i) {
            sl::Vec3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
            if (glm::length(d) < 1e-3f) d = {1, 0, 0};
            rays.push_back({{x(rng), y(rng), z(rng)}, d, length(rng)});
            spheres.push_back({{x(rng), y(rng), z(rng)}, radius(rng)});
        }
    }

    const Answers withBoxes = ask(rays, spheres);
    std::vector<std::vector<sl::Mat4>> kept;
    for (sl::MeshCollider* wall : walls) kept.push_back(std::exchange(wall->boxes, {}));
    sl::Physics::syncTransforms();
    const Answers withTriangles = ask(rays, spheres);
    for (size_t i = 0; i < walls.size(); ++i) walls[i]->boxes = kept[i];

    int wallHits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        const std::string what = address + " ray " + std::to_string(i);
        expectSameHit(withBoxes.first[i], withTriangles.first[i], what);
        for (sl::MeshCollider* wall : walls) wallHits += withTriangles.first[i].collider == wall;
        ASSERT_EQ(withBoxes.all[i].size(), withTriangles.all[i].size()) << what;
        for (size_t k = 0; k < withBoxes.all[i].size(); ++k)
            expectSameHit(withBoxes.all[i][k], withTriangles.all[i][k], what + " hit " + std::to_string(k));
    }
    for (size_t i = 0; i < spheres.size(); ++i)
        EXPECT_EQ(withBoxes.touched[i], withTriangles.touched[i]) << address << " sphere " << i;
    EXPECT_GT(wallHits, int(rays.size() / 20)) << address << ": too few rays met the walls to compare";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedWalls, ::testing::ValuesIn(sl::test::shippedLevelAddresses()),
                         [](const auto& i) { return "level_" + i.param; });

}  // namespace
}  // namespace game
