// The save records and their files in the data folder.
//
//   /save/save.json    PlayerData    {"Score": "12", "Level": "3"}
//   /save/char.json    UnlockData    {"Unlockcharacters": [{"name": ..., "id": 1}], "Unlockitems": [...]}
//   /save/items.json   UnlockData
//   /sound/sound.json  SoundData     {"Sound": "1"}
//   /music/music.json  MusicData     {"Music": "0"}
//
// Each file is one JSON object, members in the order above, pretty-printed with
// four-space indentation; readers accept any whitespace and ignore unknown
// members; a missing member leaves the field without a value. A missing file is
// a normal state (nullopt). A damaged file (not JSON, a member of the wrong
// type, or a Score that is not a decimal integer) is reported, kept aside as
// NAME.bad and also reads as nullopt, so the next write cannot destroy the
// player's only copy. Writes replace the whole file atomically.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

struct PlayerData {
    std::optional<std::string> Score;
    std::optional<std::string> Level;
};

struct Unlockcharacterlist {
    std::string name;
    int id = 0;
};
using Unlockitemlist = Unlockcharacterlist;

struct UnlockData {
    std::vector<Unlockcharacterlist> Unlockcharacters;
    std::vector<Unlockitemlist> Unlockitems;
};

struct SoundData {
    std::optional<std::string> Sound;
};

struct MusicData {
    std::optional<std::string> Music;
};

namespace saves {

inline constexpr const char* kSave = "/save/save.json";
inline constexpr const char* kChar = "/save/char.json";
inline constexpr const char* kItems = "/save/items.json";
inline constexpr const char* kSound = "/sound/sound.json";
inline constexpr const char* kMusic = "/music/music.json";

std::optional<PlayerData> readPlayerData();
bool writePlayerData(const PlayerData& data);
std::optional<UnlockData> readUnlockData(const std::string& file);
bool writeUnlockData(const std::string& file, const UnlockData& data);
// A purchase: the money in kSave and the owned list in `file` (kChar or kItems),
// both or neither, through the data folder's journal.
bool writePurchase(const PlayerData& player, const std::string& file, const UnlockData& unlocks);
// A win: the money and level in kSave and the level reached as the
// preference "LevelId" (raised, never lowered), both or neither, through the
// data folder's journal.
bool writeWin(const PlayerData& player, int levelReached);
std::optional<SoundData> readSoundData();
bool writeSoundData(const SoundData& data);
std::optional<MusicData> readMusicData();
bool writeMusicData(const MusicData& data);

// Folder helpers by name relative to the data folder ("save", "sound", "music").
bool folderExists(const std::string& folder);
void createFolder(const std::string& folder);
bool fileExists(const std::string& file);

// A decimal integer as the save files store it ("12", "-15"); nullopt otherwise.
std::optional<int> parseDecimal(const std::string& text);

}  // namespace saves
}  // namespace game
