// The purchase screens in the real game: which offers show for the stored
// level and money, what a tap buys, what it writes, and that money the player
// does not have is never spent.
#include <gtest/gtest.h>

#include <string>

#include "support/Runner.h"

namespace game {
namespace {

using nlohmann::json;
using sl::test::RunResult;

// Ends in a slash so that a path below the canvas can be appended directly. It is a plain
// character pointer, so wrap it in std::string before adding another literal.
constexpr const char* kMenu = "Menu/MenuCanvas/";

// A game scene started at `level` with `score` money saved, then `steps`.
std::string script(int level, const std::string& score, const std::string& steps) {
    // The level goes in twice, as a number in the LevelId preference and as text in the save file,
    // where the score is text too. The one-second step comes first so that the scene is up before
    // the caller's steps run.
    json s = {{"prefs", {{"LevelId", level}}},
              {"files", {{"save/save.json", {{"Score", score}, {"Level", std::to_string(level)}}}}},
              {"steps", json::array({{{"seconds", 1.0}}})}};
    // The caller passes steps as bare objects separated by commas. The added brackets make them
    // one JSON array, so an empty string adds no step, while a stray comma makes the parse throw.
    for (auto& step : json::parse("[" + steps + "]")) s["steps"].push_back(step);
    return s.dump();
}

// The path is relative to the menu canvas, unlike the full paths that RunResult takes.
std::string tap(const std::string& path) { return R"({"tap": {"path": ")" + std::string(kMenu) + path + R"("}})"; }

std::string dump(const std::string& label) { return R"({"dump": ")" + label + R"("})"; }

// Indices of the active buttons of a container.
std::vector<int> shown(const json& snapshot, const std::string& container, int count) {
    // Buttons are looked up by their number as name, from 0 to count - 1, so the result is in
    // rising order and an empty vector means that none is showing.
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        if (RunResult::object(snapshot, kMenu + container + "/" + std::to_string(i))["active"] == true) out.push_back(i);
    return out;
}

// The label does double duty: it holds the cost as text, or "Unlock" once the item is owned. The
// tests below therefore read ownership from it as well.
const json& price(const json& snapshot, const std::string& button) {
    return RunResult::field(snapshot, kMenu + button + "/Price", "TextMeshProUGUI", "text");
}

const json& interactable(const json& snapshot, const std::string& button) {
    return RunResult::field(snapshot, kMenu + button, "Button", "interactable");
}

// This is the live number in the Score component, which can be negative. The text on the HUD is a
// separate field and can differ from it, as the debt case below shows with -15 against 0.
int score(const json& snapshot) { return RunResult::field(snapshot, "FixedObjects/HUDCanvas/Display/Score", "Score", "scoreValue"); }

// Gives null JSON when the run brought back no file of that name. A test gets just the files it
// names in the last argument of runScenario, so name a file there before reading it here.
json file(const RunResult& r, const std::string& name) {
    auto it = r.files.find(name);
    return it == r.files.end() ? json() : json::parse(it->second);
}

// The level-complete panel offers the gun this level unlocks, drawn like the
// other offers and bought through the finish operation; the in-play gun offer
// gives way to it there.
TEST(PurchaseScreens, LevelCompletePanelOffersTheNewGun) {
    RunResult r = sl::test::runScenario(
        script(3, "500", R"({"call": {"component": "menu"}, "operation": "newleveltrue"}, {"frames": 2}, )" +
                             dump("panel") + "," + tap("LevelPanel/GunOffer/1") + R"(, {"frames": 2}, )" + dump("bought")),
        "", {"save/items.json"});
    // Stops the test when the run failed, since the snapshots read below may not exist then, and
    // prints the runner's error text.
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& panel = r.snapshot("panel");
    EXPECT_EQ(RunResult::object(panel, std::string(kMenu) + "LevelPanel")["active"], true);
    EXPECT_EQ(shown(panel, "LevelPanel/GunOffer", 10), std::vector<int>{1});
    // The operation name ties the button to the finish purchase. A tap wired to another operation
    // could still buy the gun and pass the checks on the file.
    EXPECT_EQ(RunResult::field(panel, std::string(kMenu) + "LevelPanel/GunOffer/1", "Button", "operation"),
              "itembuttonfinishgame");
    EXPECT_EQ(RunResult::object(panel, std::string(kMenu) + "ItemOffers")["active"], false);
    ASSERT_FALSE(file(r, "save/items.json").is_null());
    // dump() writes JSON without spaces, so the text searched for matches however the game laid
    // out the file. The check before it separates a missing file from a wrong entry.
    EXPECT_NE(file(r, "save/items.json").dump().find("\"id\":1"), std::string::npos) << file(r, "save/items.json");
    // Checks just that something was paid; the price itself is not pinned here.
    EXPECT_LT(score(r.snapshot("bought")), 500);
}

TEST(PurchaseScreens, NewHeroOfferForTheLevelIsBoughtOnceAndHides) {
    // Hero 1 costs 20, so 25 money covers it once and leaves 5.
    RunResult r = sl::test::runScenario(
        script(5, "25", dump("start") + "," + tap("HeroOffers/1") + R"(, {"frames": 2}, )" + dump("bought")), "",
        {"save/save.json", "save/char.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& start = r.snapshot("start");
    EXPECT_EQ(shown(start, "HeroOffers", 11), std::vector<int>{1});
    EXPECT_EQ(shown(start, "ItemOffers", 10), std::vector<int>{});
    EXPECT_EQ(RunResult::field(start, std::string(kMenu) + "HeroOffers/1/Name", "TextMeshProUGUI", "text"),
              "Worker man (LVL 5)");
    EXPECT_EQ(price(start, "HeroOffers/1"), "20");

    const json& bought = r.snapshot("bought");
    EXPECT_EQ(shown(bought, "HeroOffers", 11), std::vector<int>{});
    // The same 5 is checked in the live score, on the HUD and in the save file, so a purchase that
    // updates one and forgets another fails.
    EXPECT_EQ(score(bought), 5);
    EXPECT_EQ(RunResult::field(bought, "FixedObjects/HUDCanvas/Display/Score", "Text", "text"), "5");
    EXPECT_EQ(price(bought, "CharacterSelectScreen/Buttons/1"), "Unlock");
    // An offer buys, it does not dress the hero.
    EXPECT_EQ(RunResult::field(bought, "FixedObjects/Player/Catalogue", "CharacterManager",
                               "SecilenCharacterNo"),
              0);
    // Compares the whole file, so an extra or lost key fails too. The two fives are unrelated: one
    // is 25 - 20, the other the level.
    EXPECT_EQ(file(r, "save/save.json"), (json{{"Score", "5"}, {"Level", "5"}}));
    EXPECT_EQ(file(r, "save/char.json")["Unlockcharacters"],
              (json::array({{{"name", "Worker man (LVL 5)"}, {"id", 1}}})));
}

TEST(PurchaseScreens, LevelWithoutUnlocksOffersNothingWhileTheGunScreenHasTwoGuns) {
    RunResult r = sl::test::runScenario(
        script(7, "30", R"({"call": {"component": "menu"}, "operation": "Gunsselectbutton"}, {"frames": 3}, )" +
                            dump("guns")));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& guns = r.snapshot("guns");
    EXPECT_EQ(shown(guns, "HeroOffers", 11), std::vector<int>{});
    EXPECT_EQ(shown(guns, "ItemOffers", 10), std::vector<int>{});
    std::vector<int> available;
    for (int i = 0; i < 10; ++i) {
        const std::string button = "GunsSelectScreen/Buttons/" + std::to_string(i);
        // A gun counts as available when its button can be pressed and its label is still a price.
        // Gun 0 drops out because it is owned. Gun 3 shows a price but is left out of the expected
        // list, so its button must not be interactable.
        if (interactable(guns, button) == true && price(guns, button) != "Unlock") available.push_back(i);
    }
    EXPECT_EQ(available, (std::vector<int>{1, 2}));
    EXPECT_EQ(price(guns, "GunsSelectScreen/Buttons/0"), "Unlock");
    EXPECT_EQ(price(guns, "GunsSelectScreen/Buttons/3"), "3");
}

TEST(PurchaseScreens, SameGunBoughtTwiceIsListedTwice) {
    // The offer, then the finish screen's offer, which buys whatever it is given.
    RunResult r = sl::test::runScenario(
        script(6, "30", tap("ItemOffers/2") + R"(, {"frames": 2},
            {"call": {"component": "CharacterManager"}, "operation": "senditembuttonfinishgame", "args": [2]},
            )" + dump("bought")),
        "", {"save/save.json", "save/items.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Both purchases must write this same entry. Gun 2 costs 3, so the score goes 30, 27, 24,
    // which proves that the second purchase was charged as well.
    const json entry = {{"name", "Shoot Gun (LVL 6)"}, {"id", 2}};
    EXPECT_EQ(file(r, "save/items.json")["Unlockitems"], (json::array({entry, entry})));
    EXPECT_EQ(file(r, "save/save.json")["Score"], "24");
    EXPECT_EQ(price(r.snapshot("bought"), "GunsSelectScreen/Buttons/2"), "Unlock");
}

TEST(PurchaseScreens, OwnedGunOnTheGunScreenIsHeldForNothing) {
    // The gun screen is opened a second time because a tap that takes a gun closes it. The first
    // tap buys gun 1 and the second finds it owned.
    RunResult r = sl::test::runScenario(
        script(7, "30", R"({"call": {"component": "menu"}, "operation": "Gunsselectbutton"}, {"frames": 3}, )" +
                            tap("GunsSelectScreen/Buttons/1") + R"(, {"frames": 2},
            {"call": {"component": "menu"}, "operation": "Gunsselectbutton"}, {"frames": 3}, )" +
                            tap("GunsSelectScreen/Buttons/1") + R"(, {"frames": 2}, )" + dump("held")),
        "", {"save/items.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& held = r.snapshot("held");
    // Only the first tap is paid for: 30 - 3 = 27. A second charge would leave 24, and a second
    // entry would make the list below longer than one.
    EXPECT_EQ(score(held), 27);
    EXPECT_EQ(held["prefs"]["ItemId"], 1);
    EXPECT_EQ(file(r, "save/items.json")["Unlockitems"].size(), 1u);
    EXPECT_EQ(RunResult::object(held, std::string(kMenu) + "GunsSelectScreen")["active"], false);
}

TEST(PurchaseScreens, PurchaseTheLiveScoreDoesNotCoverIsRefused) {
    struct Case {
        const char* name;
        int level;
        const char* saved;
        // Steps mix taps with direct calls to the CharacterManager operations. A direct call
        // reaches the purchase code without going through the button, so the refusal must hold
        // there too and not just in the button's state.
        std::string steps;
        int scoreAfter;
        int screenTotal;  // what the HUD shows; -1 not checked
        bool drawnLocked;  // the hero screen was drawn against what is left
    };
    // Hero 1 costs 20: the money went elsewhere after the scene started, the
    // money was spent on the level's own hero first, or the save is already in debt.
    const Case cases[] = {
        {"lowered after start", 5, "25",
         R"({"set": {"component": "Score"}, "field": "scoreValue", "value": 10}, )" + tap("HeroOffers/1"), 10, -1, false},
        {"spent on the offer", 10, "25",
         tap("HeroOffers/2") + R"(, {"frames": 2}, {"call": {"component": "menu"}, "operation": "Heroesselectbutton"},
            {"frames": 3}, )" + tap("CharacterSelectScreen/Buttons/1") +
             R"(, {"call": {"component": "CharacterManager"}, "operation": "sendbutton", "args": [1]})",
         5, 5, true},
        {"saved in debt", 5, "-15",
         R"({"call": {"component": "CharacterManager"}, "operation": "sendcharacterbutton", "args": [1]},
            {"call": {"component": "CharacterManager"}, "operation": "sendbutton", "args": [1]})",
         -15, 0, true},
    };
    // In the second case the level's own hero takes 20 of the 25, and the 5 left cannot pay for
    // hero 1. In the other two the score of 10 or -15 is already below 20, so it must come out
    // unchanged.
    for (const Case& c : cases) {
        RunResult r = sl::test::runScenario(script(c.level, c.saved, c.steps + R"(, {"frames": 2}, )" + dump("end")),
                                            "", {"save/save.json", "save/char.json"});
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.stderrText;
        const json& end = r.snapshot("end");
        EXPECT_EQ(score(end), c.scoreAfter) << c.name;
        if (c.screenTotal >= 0) {
            EXPECT_EQ(RunResult::field(end, "FixedObjects/HUDCanvas/Display/Score", "Text", "text"),
                      std::to_string(c.screenTotal))
                << c.name;
        }
        // "Unlock" on this label would mean that hero 1 is owned.
        EXPECT_NE(price(end, "CharacterSelectScreen/Buttons/1"), "Unlock") << c.name;
        if (c.drawnLocked) {
            EXPECT_EQ(interactable(end, "CharacterSelectScreen/Buttons/1"), false) << c.name;
        }
        // The file can be absent when nothing was bought, and an empty array then stands in so
        // that the loop makes no pass. In the second case hero 2 is rightly listed, so the loop
        // rejects id 1 alone instead of asking for an empty list.
        const json heroes = file(r, "save/char.json");
        for (const json& entry : heroes.is_null() ? json::array() : heroes["Unlockcharacters"])
            EXPECT_NE(entry["id"], 1) << c.name;
        // The hero worn must still be number 0: a refused purchase may not dress the player
        // either.
        EXPECT_EQ(RunResult::field(end, "FixedObjects/Player/Catalogue", "CharacterManager",
                                   "SecilenCharacterNo"),
                  0)
            << c.name;
    }
}

// The hero screen's rows say what each hero is to the player: owned, worn,
// for sale, too dear or waiting for a level; a tap that cannot buy is
// answered on the row, and a purchase shows on its row before the screen
// closes. Level 12 with 60 money, hero 1 bought and worn.
std::string shopScript(const std::string& money, const std::string& steps) {
    // Builds on script() by parsing its text, adding to it and writing it out again, so the save
    // file and the opening second stay the same as in the other tests.
    json s = json::parse(script(12, money, steps));
    s["prefs"]["CharacterId"] = 1;
    // json::array is spelled out so that the single entry stays a list with one object in it.
    // Tests that count heroes start from this one entry.
    s["files"]["save/char.json"] = {{"Unlockcharacters", json::array({{{"name", "Worker man (LVL 5)"}, {"id", 1}}})}};
    return s.dump();
}

const json& rowField(const json& snapshot, int row, const char* field) {
    return RunResult::field(snapshot, std::string(kMenu) + "CharacterSelectScreen/Buttons/" + std::to_string(row),
                            "buttoncontrol", field);
}

// The three frames let the screen open and its rows fill in before a step taps or reads them.
constexpr const char* kOpenHeroes = R"({"call": {"component": "menu"}, "operation": "Heroesselectbutton"}, {"frames": 3})";

TEST(ShopRows, EachRowShowsItsStateAndItsLevelOnce) {
    // Row 2 is the one that money changes: its hero costs 20, which 60 covers and 10 does not.
    // Rows 0 and 1 are owned either way, and row 3 waits for a level whatever the money.
    const struct {
        const char* money;
        std::vector<std::string> states;  // rows 0 .. 3
    } cases[] = {
        {"60", {"owned", "selected", "available", "needs level"}},
        {"10", {"owned", "selected", "too dear", "needs level"}},
    };
    for (const auto& c : cases) {
        RunResult r = sl::test::runScenario(shopScript(c.money, std::string(kOpenHeroes) + "," + dump("open")));
        ASSERT_EQ(r.status, 0) << r.stderrText;
        const json& open = r.snapshot("open");
        for (int row = 0; row < 4; ++row) EXPECT_EQ(rowField(open, row, "rowState"), c.states[size_t(row)]) << c.money << " row " << row;
        const std::string row1 = std::string(kMenu) + "CharacterSelectScreen/Buttons/1";
        // The stored name is "Worker man (LVL 5)". The row splits it, with the bare name here and
        // the level in its own label.
        EXPECT_EQ(RunResult::field(open, row1 + "/Name", "TextMeshProUGUI", "text"), "Worker man") << "the level shows once";
        EXPECT_EQ(RunResult::field(open, row1 + "/Level", "Text", "text"), "LVL 5");
        EXPECT_EQ(RunResult::object(open, row1 + "/Mark")["active"], true) << "the worn hero is marked";
        // Hero 0 is owned but not worn, so the mark follows the selection and not ownership.
        EXPECT_EQ(RunResult::object(open, std::string(kMenu) + "CharacterSelectScreen/Buttons/0/Mark")["active"], false);
        EXPECT_EQ(price(open, "CharacterSelectScreen/Buttons/1"), "Unlock") << "ownership still reads from the label";
    }
}

TEST(ShopRows, ATapOnARowThatCannotBeBoughtPulsesWhy) {
    // One case for each reason to refuse: row 3 lacks the level although there is money, and row 2
    // has the level but 10 does not cover its 20.
    const struct {
        const char* money;
        int row;
        const char* pulsing;  // the label that grows
    } cases[] = {{"60", 3, "Level"}, {"10", 2, "Price"}};
    for (const auto& c : cases) {
        const std::string row = "CharacterSelectScreen/Buttons/" + std::to_string(c.row);
        // The dump follows the tap with no frames between, so the pulse is read while it still has
        // time left.
        RunResult r = sl::test::runScenario(
            shopScript(c.money, std::string(kOpenHeroes) + "," + tap(row) + "," + dump("tapped")), "",
            {"save/char.json"});
        ASSERT_EQ(r.status, 0) << r.stderrText;
        const json& tapped = r.snapshot("tapped");
        EXPECT_GT(rowField(tapped, c.row, "pulseLeft").get<float>(), 0) << c.pulsing;
        EXPECT_EQ(rowField(tapped, c.row, "pulsing"), c.pulsing);
        EXPECT_EQ(RunResult::object(tapped, std::string(kMenu) + "CharacterSelectScreen")["active"], true);
        // The one entry is hero 1, which shopScript put there.
        EXPECT_EQ(file(r, "save/char.json")["Unlockcharacters"].size(), 1u) << "nothing bought";
    }
}

TEST(ShopRows, APurchaseShowsOnItsRowBeforeTheScreenCloses) {
    // Two dumps catch both halves: two frames after the tap the screen is still open and
    // confirming, and a second later it has closed.
    RunResult r = sl::test::runScenario(
        shopScript("60", std::string(kOpenHeroes) + "," + tap("CharacterSelectScreen/Buttons/2") + R"(, {"frames": 2}, )" +
                             dump("bought") + R"(, {"seconds": 1}, )" + dump("closed")),
        "", {"save/char.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& bought = r.snapshot("bought");
    const std::string screen = std::string(kMenu) + "CharacterSelectScreen";
    EXPECT_EQ(RunResult::object(bought, screen)["active"], true) << "still open to show the purchase";
    EXPECT_GT(rowField(bought, 2, "confirmLeft").get<float>(), 0);
    EXPECT_EQ(RunResult::object(bought, screen + "/Buttons/2/Mark")["active"], true);
    EXPECT_EQ(price(bought, "CharacterSelectScreen/Buttons/2"), "Unlock");
    // 60 - 20 = 40, taken at once and not when the screen closes.
    EXPECT_EQ(score(bought), 40);
    const json& closed = r.snapshot("closed");
    EXPECT_EQ(RunResult::object(closed, screen)["active"], false);
    EXPECT_EQ(RunResult::object(closed, std::string(kMenu) + "HeroesButton")["active"], false);
    // Buying on this screen also dresses the hero, unlike the offer buttons, which leave the worn
    // number alone.
    EXPECT_EQ(RunResult::field(closed, "FixedObjects/Player/Catalogue", "CharacterManager", "SecilenCharacterNo"), 2);
    EXPECT_EQ(file(r, "save/char.json")["Unlockcharacters"].size(), 2u);
}

}  // namespace
}  // namespace game
