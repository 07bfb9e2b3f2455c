// The catalogue on the hero: its tables, the selection kept in the
// preferences, the model it puts on the hero, the purchases on the buttons.
#include <optional>
#include <set>

#include "flow/Score.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/SaveFiles.h"
#include "tests/progression/HeroFixture.h"

namespace game {
namespace {

using test::HeroFixture;

// Tests the catalogue component by loading the hero, letting it run a few frames and reading back
// its tables, the preferences, the model under the holder and the buttons. Preferences and save
// files are written before loadHero, because the component takes them up in its first frames.
// References such as the screens or CharacterTarget are changed between loadHero and frames, when
// the hero exists but has not yet ticked. Other tests call the selection operations directly, and
// PurchaseButtonsTest builds its own button containers to see what gets drawn on them.
class CharacterManagerTest : public HeroFixture {};

TEST_F(CharacterManagerTest, FirstFrameFillsBothCatalogues) {
    loadHero();
    frames(2);
    const CharacterManager& m = catalogue();
    // The four lists of a catalogue run in parallel: index 1 is "Worker man (LVL 5)" with id 1,
    // level 5 and price 20. The level also stands in the name as text, so a changed level needs
    // both edited.
    const std::vector<std::string> heroes = {
        "Casual man",          "Worker man (LVL 5)", "Agent man (LVL 10)", "Suit man (LVL 15)",
        "Wizard man (LVL 20)", "Walk man (LVL 25)",  "Runnerman (LVL 30)", "Cap man (LVL 35)",
        "Hyper man (LVL 40)",  "Luckyman (LVL 45)",  "Mask man (LVL 50)"};
    const std::vector<std::string> gunNames = {
        "Casual Gun",          "Laser Gun (LVL 3)", "Shoot Gun (LVL 6)", "Rifle Gun (LVL 9)",
        "Hyper Gun (LVL 12)",  "Blaster Gun (LVL 19)", "Ray Gun (LVL 23)", "Bullet Gun (LVL 26)",
        "Super Gun (LVL 29)", "Pistol Gun (LVL 36)"};
    EXPECT_EQ(m.charactername, heroes);
    EXPECT_EQ(m.characterid, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m.characterlevel, (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(m.characterprice, (std::vector<int>{0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(m.itemname, gunNames);
    EXPECT_EQ(m.itemid, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(m.itemlevel, (std::vector<int>{0, 3, 6, 9, 12, 19, 23, 26, 29, 36}));
    EXPECT_EQ(m.itemprice, (std::vector<int>{0, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(CharacterManagerTest, StoredSelectionDecidesTheModelOnTheHero) {
    struct Case {
        // An empty optional means the key is not written at all, which differs from a stored 0.
        // The second pair is the hero and gun expected after the first frames.
        std::optional<int> storedHero, storedGun;
        int hero, gun;
    };
    // A damaged store (indices outside the catalogue) falls back to the first entry.
    const Case cases[] = {{{}, {}, 0, 0},  {3, 4, 3, 4},   {10, 9, 10, 9},
                          {11, 10, 0, 0},  {-1, -5, 0, 0}, {1000000, 77, 0, 0}};
    for (const Case& c : cases) {
        // Preferences outlive the scene, so the selection stored by the previous case would
        // otherwise decide this one.
        sl::Prefs::deleteAll();
        if (c.storedHero) sl::Prefs::setInt("CharacterId", *c.storedHero);
        if (c.storedGun) sl::Prefs::setInt("ItemId", *c.storedGun);
        loadHero();
        frames(2);
        const std::string label = "stored " + std::to_string(c.storedHero.value_or(-99));
        EXPECT_EQ(worn(), CharacterManager::modelName(c.hero)) << label;
        EXPECT_EQ(holder().childCount(), 1) << label;
        // The worn model is moved out of Characters rather than copied, so one fewer remains there
        // while the holder has exactly one.
        EXPECT_EQ(catalogue().Characters->transform().childCount(), CharacterManager::kCharacterCount - 1) << label;
        EXPECT_EQ(catalogue().SecilenCharacterNo(), c.hero) << label;
        // The corrected index is also written back: a stored 11 reads as 0 afterwards. The default
        // of -1 tells a missing key from a stored 0.
        EXPECT_EQ(sl::Prefs::getInt("CharacterId", -1), c.hero) << label;
        EXPECT_EQ(catalogue().SecilenItemNo(), c.gun) << label;
        EXPECT_TRUE(player().start_) << label;
        EXPECT_TRUE(hero_->activeSelf()) << label;
    }
}

TEST_F(CharacterManagerTest, SelectionBeforeTheKeyExistsIsHeroZeroAndGunZero) {
    loadHero();
    // Cleared after loading and with no frames run, so both keys are absent when the calls below
    // arrive. Each first call then stores 0 and ignores its argument: thislevel(5) leaves
    // Karakter0 on the hero.
    sl::Prefs::deleteAll();
    catalogue().thislevel(5);
    catalogue().itemsec(3);
    EXPECT_EQ(worn(), "Karakter0");
    EXPECT_EQ(sl::Prefs::getInt("CharacterId", -1), 0);
    EXPECT_EQ(sl::Prefs::getInt("ItemId", -1), 0);
    // Now that both keys exist the choice holds.
    catalogue().thislevel(5);
    catalogue().itemsec(3);
    EXPECT_EQ(worn(), "Karakter5");
    EXPECT_EQ(sl::Prefs::getInt("ItemId", -1), 3);
}

TEST_F(CharacterManagerTest, EveryModelCarriesTheHandHeldObjectsAndStackAnchors) {
    loadHero();
    frames(2);
    // Hero 0 is worn after the first frames, so starting at 1 makes each call a real change, and
    // ending with 0 also covers putting the first model back. The frames must come first, since
    // they store the key without which thislevel(1) would select hero 0.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}) {
        catalogue().thislevel(i);
        const std::string label = CharacterManager::modelName(i);
        ASSERT_EQ(worn(), label);
        // The model taken off waits with the others.
        EXPECT_EQ(catalogue().Characters->transform().childCount(), CharacterManager::kCharacterCount - 1) << label;

        // Looked up anew for each model, because the path runs by child index through the holder
        // and whatever model is worn. Reordering children inside a model therefore breaks the path
        // even if the names stay.
        sl::Transform* hand = handHolder();
        ASSERT_TRUE(hand) << label;
        ASSERT_EQ(hand->childCount(), 3) << label;
        EXPECT_EQ(hand->child(0)->gameObject().name, "bomb") << label;
        EXPECT_EQ(hand->child(1)->gameObject().name, "gun") << label;
        sl::Transform* axe = hand->child(2);
        EXPECT_EQ(axe->gameObject().name, "axe") << label;
        ASSERT_GE(axe->childCount(), 1) << label;
        // The volume that hits is the axe's first child, not the axe itself, and it has to be a
        // trigger.
        auto* hitVolume = axe->child(0)->gameObject().getComponent<sl::BoxCollider>();
        ASSERT_TRUE(hitVolume) << label;
        EXPECT_TRUE(hitVolume->isTrigger) << label;
        auto* shown = hand->gameObject().getComponent<guns>();
        ASSERT_TRUE(shown) << label;
        ASSERT_EQ(shown->gunss.size(), size_t(CharacterManager::kItemCount)) << label;
        // Each listed gun must belong to this model's own "gun" node; a reference into another
        // model would switch a gun nobody sees.
        for (auto& g : shown->gunss) EXPECT_TRUE(g && g->transform().isChildOf(hand->child(1))) << label;

        sl::Transform* stack = catalogue().transform().childAtPath(test::kStackPath);
        ASSERT_TRUE(stack) << label;
        EXPECT_GE(stack->childCount(), 3) << label;
        // Confirms that the index path ended inside the worn model.
        EXPECT_TRUE(stack->isChildOf(holder().child(0))) << label;
    }
}

TEST_F(CharacterManagerTest, WornModelIsKeptAndTheHeroStillRestarted) {
    loadHero();
    frames(2);
    // The address is compared, not the name, to show that choosing the worn hero again does not
    // swap the object. start_ is lowered by hand so that only the call can raise it.
    sl::GameObject* before = &holder().child(0)->gameObject();
    player().start_ = false;
    catalogue().thislevel(0);
    EXPECT_EQ(&holder().child(0)->gameObject(), before);
    EXPECT_TRUE(player().start_);
}

TEST_F(CharacterManagerTest, WithoutCharacterTargetOnlyTheSelectionIsStored) {
    sl::Prefs::setInt("CharacterId", 3);
    loadHero();
    // Removed before the first tick. The stored 3 survives, but the authored model stays on and
    // the hero is not started.
    catalogue().CharacterTarget.reset();
    frames(2);
    EXPECT_EQ(sl::Prefs::getInt("CharacterId", -1), 3);
    EXPECT_EQ(worn(), "Karakter0");
    EXPECT_FALSE(player().start_);
}

// Buttons as the screens build them: child 0 the name, child 4 the price.
class PurchaseButtonsTest : public HeroFixture {
protected:
    sl::GameObject& container(const std::string& name, int buttons) {
        sl::GameObject& c = object(name);
        for (int i = 0; i < buttons; ++i) {
            sl::GameObject& b = object(std::to_string(i), &c.transform());
            // Buttons begin locked with empty labels, so an enabled button or an "Unlock" seen
            // later was put there by the catalogue. A button's child index is the id of its hero
            // or gun.
            b.addComponent<sl::Button>().interactable = false;
            for (int k = 0; k < 5; ++k) object("label" + std::to_string(k), &b.transform()).addComponent<sl::Text>();
        }
        return c;
    }
    static std::set<int> shown(const sl::GameObject& c) {
        std::set<int> out;
        // Reads each button's own flag, so the state of the container does not matter.
        for (int i = 0; i < c.transform().childCount(); ++i)
            if (c.transform().child(i)->gameObject().activeSelf()) out.insert(i);
        return out;
    }
    static std::string price(const sl::GameObject& c, int i) {
        return c.transform().childAtPath({i, 4})->gameObject().getComponent<sl::Text>()->text;
    }
    static bool interactable(const sl::GameObject& c, int i) {
        return c.transform().child(i)->gameObject().getComponent<sl::Button>()->interactable;
    }
};

TEST_F(PurchaseButtonsTest, OffersFollowLevelScoreAndPurchases) {
    struct Case {
        int level;
        const char* score;
        // At level 5 hero 1 costs 20, so 25 offers it and 15 does not. At level 6 gun 2 costs 3,
        // and exactly 3 is enough. Level 3 would offer gun 1 and level 10 hero 2, but both are
        // owned.
        std::set<int> heroOffers, gunOffers;
    };
    // Hero 2 and gun 1 are bought already.
    const Case cases[] = {{5, "25", {1}, {}}, {5, "15", {}, {}}, {6, "3", {}, {2}}, {3, "30", {}, {}}, {10, "40", {}, {}}};
    for (const Case& c : cases) {
        sl::Prefs::deleteAll();
        sl::Prefs::setInt("LevelId", c.level);
        saves::createFolder("save");
        // The hero file fills only the first list of UnlockData and the gun file only the second.
        saves::writeUnlockData(saves::kChar, UnlockData{{{"Agent man (LVL 10)", 2}}, {}});
        saves::writeUnlockData(saves::kItems, UnlockData{{}, {{"Laser Gun (LVL 3)", 1}}});
        Score::loadscore = c.score;
        loadHero();
        // Built again in every pass, after loadHero, because that call replaces the scene.
        sl::GameObject& heroScreen = container("HeroScreen", 11);
        sl::GameObject& heroOffers = container("HeroOffers", 11);
        sl::GameObject& gunScreen = container("GunScreen", 10);
        sl::GameObject& gunOffers = container("GunOffers", 10);
        catalogue().Characterselectscreen = &heroScreen;
        catalogue().Characterbuttons = &heroOffers;
        catalogue().Gunselectscreen = &gunScreen;
        catalogue().itembuttons = &gunOffers;
        frames(2);

        const std::string label = "level " + std::to_string(c.level) + " score " + c.score;
        EXPECT_EQ(CharacterManager::levelid, c.level) << label;
        EXPECT_EQ(shown(heroOffers), c.heroOffers) << label;
        EXPECT_EQ(shown(gunOffers), c.gunOffers) << label;
        EXPECT_EQ(price(heroScreen, 2), "Unlock") << label;
        EXPECT_TRUE(interactable(heroScreen, 2)) << label;
        EXPECT_EQ(price(heroOffers, 2), "Unlock") << label;
        EXPECT_EQ(price(gunScreen, 1), "Unlock") << label;
        EXPECT_EQ(price(gunOffers, 1), "Unlock") << label;
        // Hero 3 needs level 15, which no case reaches, so its button keeps the empty label and
        // locked state it was built with.
        EXPECT_EQ(price(heroScreen, 3), "") << label;
        EXPECT_FALSE(interactable(heroScreen, 3)) << label;
    }
    // loadscore is static and would carry the last case's money into later tests.
    Score::loadscore.clear();
}

TEST_F(PurchaseButtonsTest, MissingOrEmptyPurchaseFilesChangeNoButton) {
    saves::createFolder("save");
    // The hero file exists but lists nothing, and this test writes no gun file. All eleven buttons
    // must keep the values container gave them.
    saves::writeUnlockData(saves::kChar, UnlockData{});
    loadHero();
    sl::GameObject& heroScreen = container("HeroScreen", 11);
    catalogue().Characterselectscreen = &heroScreen;
    frames(2);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(price(heroScreen, i), "");
        EXPECT_FALSE(interactable(heroScreen, i));
    }
}

}  // namespace
}  // namespace game
