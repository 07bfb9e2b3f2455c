// The gun in the hero's hand follows the "ItemId" preference.
#include <optional>

#include "platform/storage/Prefs.h"
#include "tests/progression/HeroFixture.h"

namespace game {
namespace {

class GunsTest : public test::HeroFixture {
protected:
    guns& hand() const { return *handHolder()->gameObject().getComponent<guns>(); }
    // Indices of the gun models shown.
    std::vector<int> shown() const {
        std::vector<int> out;
        const auto& list = hand().gunss;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(int(i));
        return out;
    }
};

TEST_F(GunsTest, FirstTickWithoutStoredGunStoresAndShowsGunZero) {
    loadHero();
    hand().gunss[0]->setActive(false);
    hand().gunss[6]->setActive(true);
    frames(2);
    EXPECT_EQ(sl::Prefs::getInt("ItemId", -1), 0);
    EXPECT_EQ(shown(), std::vector<int>{0});
}

TEST_F(GunsTest, GunselectShowsExactlyTheStoredGun) {
    // Stored values without a model (a damaged store) show the first gun.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 4}, {9, 9}, {10, 0}, {-1, 0}, {42, 0}};
    loadHero();
    frames(2);
    for (auto [stored, expected] : cases) {
        sl::Prefs::setInt("ItemId", stored);
        hand().gunselect();
        EXPECT_EQ(shown(), std::vector<int>{expected}) << stored;
    }
}

TEST_F(GunsTest, WithoutTheGunScreenAStoredGunIsLeftAsShown) {
    sl::Prefs::setInt("ItemId", 4);
    loadHero();
    frames(3);
    // No hub in this scene, so no gun screen: the authored gun stays.
    EXPECT_EQ(shown(), std::vector<int>{0});
}

}  // namespace
}  // namespace game
