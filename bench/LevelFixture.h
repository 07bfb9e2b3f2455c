// A level-sized scene for the benchmarks: a 60 x 120 floor with its corner at
// the origin, 100 wall pieces, a few guards (kinematic boxes with trigger
// volumes) and loose props, all placed from a fixed seed.
#pragma once

#include <random>

#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace sl::bench {

inline constexpr float kLevelWidth = 60.0f;
inline constexpr float kLevelLength = 120.0f;

inline void buildLevel(Scene& scene, GameObject& root, int walls = 100, int guards = 20, int props = 20) {
    // One generator feeds all the pieces in order, so changing the number of walls also moves the
    // guards and props that follow.
    std::mt19937 rng(1234);
    // The margin of 2 holds for centres only: a wall 6 long reaches 3 from its centre and can
    // stick out past the floor by 1.
    std::uniform_real_distribution<float> x(2.0f, kLevelWidth - 2.0f), z(2.0f, kLevelLength - 2.0f);
    std::uniform_real_distribution<float> len(1.0f, 6.0f);
    GameObject& floor = scene.createObject("Floor", &root.transform());
    // A box 1 thick centred at -0.5 has its top at y = 0, the level on which the pieces below
    // stand.
    floor.transform().setPosition({kLevelWidth * 0.5f, -0.5f, kLevelLength * 0.5f});
    floor.addComponent<BoxCollider>().size = {kLevelWidth, 1.0f, kLevelLength};
    floor.addComponent<NavMeshSource>();
    for (int i = 0; i < walls; ++i) {
        GameObject& w = scene.createObject("Wall", &root.transform());
        w.setLayerByName("Wall");
        w.transform().setPosition({x(rng), 1.5f, z(rng)});
        // The yaw cycles through 0, 45, 90 and 135 degrees by index, so i = 5 gives 45, and takes
        // nothing from the generator.
        w.transform().setEulerAngles({0.0f, float(i % 4) * 45.0f, 0.0f});
        w.addComponent<BoxCollider>().size = {len(rng), 3.0f, 0.5f};
        w.addComponent<NavMeshSource>().walkable = false;
    }
    for (int i = 0; i < guards; ++i) {
        GameObject& g = scene.createObject("Guard", &root.transform());
        g.setLayerByName("enemy");
        g.tag = "enemy";
        g.transform().setPosition({x(rng), 0.0f, z(rng)});
        g.addComponent<Rigidbody>().isKinematic = true;
        auto& body = g.addComponent<BoxCollider>();
        body.size = {1.0f, 2.0f, 1.0f};
        // The guard's origin is at its feet: 2 high and centred at 1, the body spans y = 0 to 2.
        body.center = {0.0f, 1.0f, 0.0f};
        // A child of the guard, so the trigger moves with it; it reaches 1.5 to each side where
        // the body reaches 0.5.
        GameObject& zone = scene.createObject("Zone", &g.transform());
        auto& trigger = zone.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {3.0f, 2.0f, 3.0f};
    }
    for (int i = 0; i < props; ++i) {
        GameObject& p = scene.createObject("Prop", &root.transform());
        // The height equals the sphere's radius, so the prop starts out just touching the floor.
        p.transform().setPosition({x(rng), 0.5f, z(rng)});
        p.addComponent<SphereCollider>().radius = 0.5f;
        p.addComponent<Rigidbody>();
    }
}

}  // namespace sl::bench
