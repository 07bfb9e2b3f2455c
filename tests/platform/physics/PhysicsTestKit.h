// Small scene builders shared by the physics suites.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace sl::test {

// Writes every contact callback as "enter:other", "stay:other", "exit:other", "hit:other".
class ContactLog : public Component {
    SL_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& o) override { events.push_back("enter:" + o.gameObject().name); }
    void onTriggerStay(Collider& o) override { events.push_back("stay:" + o.gameObject().name); }
    void onTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject().name); }
    void onCollisionEnter(const Collision& c) override { events.push_back("hit:" + c.gameObject->name); }
    // Matches the whole string exactly, so a test must ask for both the prefix and the other
    // object's name, such as "enter:Guard".
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    // Time is static state that outlives a test, so it is reset on both sides of each one. A
    // derived fixture that overrides SetUp must call this one first.
    void SetUp() override { Time::reset(); }
    void TearDown() override { Time::reset(); }

    // The position is the box's centre and the size its full extent: a floor at y = -0.5 with
    // height 1 has its top at y = 0. No Rigidbody is added, so the box stays static unless the
    // test gives it one.
    GameObject& box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        GameObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    GameObject& ball(const std::string& name, const Vec3& pos, float radius, bool dynamic) {
        GameObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<SphereCollider>().radius = radius;
        if (dynamic) o.addComponent<Rigidbody>();
        return o;
    }
    // Each frame lasts one fixed step, so movement can be counted in ticks: 20 ticks at 0.25 per
    // tick cover 5 units.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) scene.runFrame(Time::fixedDeltaTime());
    }

    Scene scene{"physics-test"};
};

}  // namespace sl::test
