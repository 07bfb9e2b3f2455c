/*
 * Reads the three kept indexes through one range check that repairs the preference store as it
 * goes, so a plain getter here can delete a key. Score and level sums are made in long long and
 * clamped before they go back to int.
 */
#include "progression/StoredValues.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/JsonFile.h"
#include "platform/storage/Prefs.h"

namespace game::stored {

namespace {
int checked(const char* key, int lo, int hi) {
    if (!sl::Prefs::hasKey(key)) return 0;
    const int v = sl::Prefs::getInt(key, 0);
    if (v >= lo && v <= hi) return v;
    // The store is set aside before the key is deleted, so the kept copy still holds the rejected
    // value.
    sl::JsonFile::quarantine("prefs.json", std::string("\"") + key + "\" " + std::to_string(v) + " is outside " +
                                               std::to_string(lo) + ".." + std::to_string(hi) + "; key dropped");
    sl::Prefs::deleteKey(key);  // writes the other keys back
    return 0;
}
}  // namespace

int level() { return checked(kLevelKey, 0, kMaxLevel); }
int character() { return checked(kCharacterKey, 0, kHeroCount - 1); }
int item() { return checked(kItemKey, 0, kGunCount - 1); }

bool scoreInRange(long long score) { return score >= -kScoreLimit && score <= kScoreLimit; }
bool levelInRange(long long level) { return level >= 0 && level <= kMaxLevel; }

int addScore(int score, long long delta) {
    return int(std::clamp<long long>(static_cast<long long>(score) + delta, -kScoreLimit, kScoreLimit));
}

// Widening first means even INT_MAX cannot overflow. Level 1,000,000 stays there, and -5 becomes
// 0.
int nextLevel(int level) { return int(std::clamp<long long>(static_cast<long long>(level) + 1, 0, kMaxLevel)); }

}  // namespace game::stored
