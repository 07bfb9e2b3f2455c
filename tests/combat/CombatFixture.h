// A small arena built in code: a floor with a navigation surface, the hub, a
// hero on a character mover, and helpers to add guards, volumes and bullets.
#pragma once

#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "flow/FixedObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace game::test {

class CombatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sl::Time::reset();
        sl::log::setSink([](sl::log::Level, const std::string&) {});
        scene = std::make_unique<sl::Scene>("arena");
        scene->makeCurrent();
        sl::GameObject& floor = scene->createObject("Floor");
        floor.tag = "walk";
        floor.transform().setPosition({0, -0.5f, 0});
        floor.transform().setLocalScale({40, 1, 40});
        floor.addComponent<sl::BoxCollider>();
        floor.addComponent<sl::NavMeshSource>().walkable = true;

        sl::GameObject& hubObject = scene->createObject("Hub");
        hub = &hubObject.addComponent<FixedObjects>();
        hub->enemycounts = 1;

        sl::GameObject& heroObject = scene->createObject("Hero");
        heroObject.tag = "Player";
        auto& mover = heroObject.addComponent<sl::CharacterController>();
        mover.radius = 0.5f;
        mover.height = 2;
        mover.center = {0, 1, 0};
        hero = &heroObject.addComponent<movement>();
        hero->start_ = true;
        hubObject.getComponent<FixedObjects>()->Player = &heroObject;
    }
    void TearDown() override {
        scene.reset();
        sl::log::setSink(nullptr);
        sl::Time::reset();
    }

    enemy& guard(const sl::Vec3& at, const std::string& name = "Enemynormal") {
        sl::GameObject& o = scene->createObject(name);
        o.tag = "enemy";
        o.setLayerByName("enemy");
        o.transform().setPosition(at);
        o.addComponent<sl::BoxCollider>().size = {1, 2, 1};
        o.addComponent<sl::Rigidbody>().isKinematic = true;
        o.addComponent<sl::NavMeshAgent>();
        return o.addComponent<enemy>();
    }
    sl::GameObject& volume(const std::string& name, const sl::Vec3& at, const sl::Vec3& size) {
        sl::GameObject& o = scene->createObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<sl::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }
    // Moves the hero by `step` per frame for `frames` frames (directly through its mover).
    void walkHero(const sl::Vec3& step, int frames) {
        auto* mover = hero->gameObject().getComponent<sl::CharacterController>();
        for (int i = 0; i < frames; ++i) {
            mover->move(step);
            run(1);
        }
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scene->runFrame(1.0f / 40);
            // The hub counts the level's guard groups on its first frame; this
            // arena has none, so keep one enemy "alive" unless a test says otherwise.
            if (!countSet_ && hub->enemycounts == 0) hub->enemycounts = 1;
            countSet_ = true;
        }
    }
    void seconds(float s) { run(int(s * 40 + 0.5f)); }

    bool countSet_ = false;
    std::unique_ptr<sl::Scene> scene;
    FixedObjects* hub = nullptr;
    movement* hero = nullptr;
};

}  // namespace game::test
