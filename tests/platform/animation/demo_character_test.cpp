/*
 * Plays the shipped demo character scene in fixed steps until its animator is back in idle, then
 * checks three records kept on the way: the sequence of states, the distance the right hand moved
 * and the logged messages. The asset root is set first because the template is loaded by a name
 * below that root.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace sl {
namespace {

// The shipped demo character tours every action and comes back to idle,
// moving its joints on the way.
TEST(DemoCharacter, CyclesThroughEveryActionAndMovesItsJoints) {
    Assets::setRoot(SIGHTLINE_ASSET_DIR);
    Time::reset();
    std::vector<std::string> warnings;
    log::setSink([&](log::Level, const std::string& m) { warnings.push_back(m); });
    Scene scene;
    auto scenery = Assets::loadTemplate("scenes/demo_character");
    ASSERT_TRUE(scenery);
    scenery->instantiateAll(scene);
    auto* animator = scene.findComponent<Animator>();
    ASSERT_TRUE(animator);
    GameObject* handObject =
        scene.findByPath("DemoCharacter/armature/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/hand_R");
    ASSERT_TRUE(handObject);
    Transform* hand = &handObject->transform();

    std::vector<std::string> visited = {animator->currentStateName()};
    float handTravel = 0;
    Vec3 last = hand->position();
    // 1200 steps of 0.025 s, or 30 s of game time, bound the loop if the tour stalls. The size
    // check is needed because the character starts in idle, so the loop would otherwise end before
    // its first frame.
    for (int frame = 0; frame < 40 * 30 && !(visited.size() > 1 && visited.back() == "idle"); ++frame) {
        scene.runFrame(0.025f);
        // The state is sampled once a frame and added only when it differs, so a state lasting
        // many frames gives one entry.
        if (animator->currentStateName() != visited.back()) visited.push_back(animator->currentStateName());
        handTravel += math::magnitude(hand->position() - last);
        last = hand->position();
    }
    log::setSink(nullptr);
    EXPECT_EQ(visited, (std::vector<std::string>{"idle", "walk", "run", "shoot", "swing", "hit", "fall", "dance", "idle"}));
    EXPECT_GT(handTravel, 5.0f);
    // Only the game's event handlers are missing here, each reported once.
    for (const auto& w : warnings) EXPECT_NE(w.find("no component has that operation"), std::string::npos) << w;
    EXPECT_EQ(warnings.size(), 5u);
}

}  // namespace
}  // namespace sl
