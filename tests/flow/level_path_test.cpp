// The level address rule over whole cycles.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "flow/SahneLeveli.h"

namespace game {
namespace {

// The 73 slots split into one "0", 14 boss, 10 bonus and 48 numbered levels. Multiples of 5 are
// boss slots and multiples of 6 bonus slots; 30 and 60 are both and go to the boss, which leaves
// 10 bonus slots of 12.
TEST(LevelPath, OneCycleServes51AddressesWithBossBeforeBonus) {
    std::map<std::string, int> uses;
    for (int n = 0; n < 73; ++n) ++uses[SahneLeveli::levelPath(n)];
    // Checked before the lookups below, because operator[] would insert a missing address and
    // change the size.
    EXPECT_EQ(uses.size(), 51u);
    EXPECT_EQ(uses["0"], 1);
    EXPECT_EQ(uses["boss"], 14);
    EXPECT_EQ(uses["bonus"], 10);
    for (auto& [address, count] : uses)
        if (address != "boss" && address != "bonus") {
            EXPECT_EQ(count, 1) << address;
        }
}

TEST(LevelPath, ChosenNumbers) {
    // Later cycles are reached by subtracting 73: 78 is slot 5, 79 slot 6, and 182 is 146 + 36, a
    // bonus slot.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},     {5, "boss"},   {10, "boss"},  {30, "boss"},  {60, "boss"}, {6, "bonus"}, {12, "bonus"},
        {66, "bonus"}, {72, "bonus"}, {1, "1"},     {7, "7"},      {71, "71"},   {73, "0"},    {146, "0"},
        {78, "boss"},  {181, "boss"}, {182, "bonus"}, {79, "bonus"}, {74, "1"}};
    for (auto& [n, address] : cases) EXPECT_EQ(SahneLeveli::levelPath(n), address) << n;
}

// Every level number of all three cycles against the slot plan written out
// by hand: the boss slots, the bonus slots, and each other slot its own.
TEST(LevelPath, LaterCyclesRepeatTheFirst) {
    const std::set<int> boss = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70};
    const std::set<int> bonus = {6, 12, 18, 24, 36, 42, 48, 54, 66, 72};
    for (int n = 0; n <= 182; ++n) {
        const int slot = n % 73;
        const std::string expected = slot == 0         ? "0"
                                     : boss.count(slot)  ? "boss"
                                     : bonus.count(slot) ? "bonus"
                                                         : std::to_string(slot);
        EXPECT_EQ(SahneLeveli::levelPath(n), expected) << "level number " << n;
        // Only first-cycle numbers are compared with their repeats, which go past the loop's end:
        // n = 72 also checks 145 and 218.
        if (n < 73) {
            EXPECT_EQ(SahneLeveli::levelPath(n + 73), SahneLeveli::levelPath(n)) << n;
            EXPECT_EQ(SahneLeveli::levelPath(n + 146), SahneLeveli::levelPath(n)) << n;
        }
    }
}

}  // namespace
}  // namespace game
