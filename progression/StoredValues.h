// The game's range for every number it keeps between runs, and the checked
// readers of its preference keys. Read by the level loader ("LevelId"), the
// catalogue ("CharacterId", "ItemId"), the score and the save-file readers.
//
// A stored value outside its range cannot come from this game (the level only
// grows by one per win, the score by coins and prices): it is reported with
// the file and the value, and read as damaged. For a preference that key is
// dropped (the store is kept aside first) and reads as its default 0; a save
// file is kept aside as the other damaged files are. Arithmetic on the score
// and the level saturates at the range, so what the game writes it can read.
#pragma once

#include <string>

namespace game::stored {

inline constexpr int kMaxLevel = 1'000'000;        // stored level numbers 0..kMaxLevel
inline constexpr int kScoreLimit = 1'000'000'000;  // money -kScoreLimit..kScoreLimit
inline constexpr int kHeroCount = 11;              // catalogue indexes 0..count-1
inline constexpr int kGunCount = 10;

inline constexpr const char* kLevelKey = "LevelId";
inline constexpr const char* kCharacterKey = "CharacterId";
inline constexpr const char* kItemKey = "ItemId";

// "LevelId", "CharacterId", "ItemId": the stored value, or 0 when absent or
// out of range (then dropped and reported).
int level();
int character();
int item();

bool scoreInRange(long long score);
bool levelInRange(long long level);

// score + delta, held to -kScoreLimit..kScoreLimit.
int addScore(int score, long long delta);
// The level after `level` (one more), held to 0..kMaxLevel.
int nextLevel(int level);

}  // namespace game::stored
