// The hero template alone in a fresh scene, with its own data folder, for the
// catalogue suites.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "player/movement.h"
#include "progression/CharacterManager.h"
#include "progression/guns.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace game::test {

// Child paths from the catalogue's object into the worn model.
inline const std::vector<int> kHandHolderPath = {0, 0, 0, 3, 0, 0, 2, 0, 0, 0, 2};
inline const std::vector<int> kStackPath = {0, 0, 0, 0};

class HeroFixture : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    }

    // A new scene holding a new hero; the previous scene goes.
    sl::GameObject& loadHero() {
        scene = std::make_unique<sl::Scene>("test");
        scene->makeCurrent();
        auto tpl = sl::Assets::loadTemplate("characters/hero");
        EXPECT_TRUE(tpl);
        hero_ = tpl->instantiate(*scene);
        return *hero_;
    }

    CharacterManager& catalogue() const { return *hero_->getComponentInChildren<CharacterManager>(true); }
    movement& player() const { return *hero_->getComponent<movement>(); }
    sl::Transform& holder() const { return *catalogue().transform().child(0); }
    // Name of the model on the hero, "" when none.
    std::string worn() const { return holder().childCount() ? holder().child(0)->gameObject().name : ""; }
    sl::Transform* handHolder() const { return catalogue().transform().childAtPath(kHandHolderPath); }

    sl::test::TempDir data_;
    sl::GameObject* hero_ = nullptr;
};

}  // namespace game::test
