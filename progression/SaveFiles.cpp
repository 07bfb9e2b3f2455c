/*
 * Turns the save records into JSON text and back. Each reader hands sl::JsonFile::read a check
 * that fills a local record; a check that fails sets `reason` and returns false, and the caller
 * then gets nullopt instead of a half-filled record. The writers build ordered JSON, so members
 * stay in the order they are added. A purchase or a win touches two stores, so both changes go to
 * the data folder in one call, which keeps money and goods in step.
 */
#include "progression/SaveFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonFile.h"
#include "platform/storage/Prefs.h"
#include "progression/StoredValues.h"

namespace game::saves {

using nlohmann::json;
using OJ = nlohmann::ordered_json;
namespace DF = sl::DataFolder;

namespace {

// Reads an optional string member; false (damaged) when present with another type.
bool optionalString(const json& j, const char* key, std::optional<std::string>& out, std::string& reason) {
    // An absent member is not damage: `out` keeps no value and the check goes on.
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        reason = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// Appends the entries of one list to `out`. On a bad entry the earlier ones are already in `out`,
// so a caller must drop the whole record when this returns false. `count` is the catalogue size
// the ids are held to.
bool entries(const json& j, const char* key, int count, std::vector<Unlockcharacterlist>& out, std::string& reason) {
    if (!j.contains(key)) return true;
    if (!j[key].is_array()) {
        reason = std::string("\"") + key + "\" is not an array";
        return false;
    }
    for (const json& e : j[key]) {
        if (!e.is_object()) {
            reason = std::string("an entry of \"") + key + "\" is not an object";
            return false;
        }
        Unlockcharacterlist item;
        // A missing name or id is accepted and keeps its default, so an entry without an id stands
        // for index 0.
        if (e.contains("name")) {
            if (!e["name"].is_string()) return reason = "an entry's \"name\" is not a string", false;
            item.name = e["name"].get<std::string>();
        }
        if (e.contains("id")) {
            if (!e["id"].is_number_integer()) return reason = "an entry's \"id\" is not an integer", false;
            // Read wide first: get<int> would silently truncate 99999999999.
            const bool fits = e["id"].is_number_unsigned() ? e["id"].get<std::uint64_t>() < std::uint64_t(count)
                                                           : e["id"].get<std::int64_t>() >= 0 && e["id"].get<std::int64_t>() < count;
            // With a count of 11, ids 0 to 10 pass, while 11 and -1 are refused. Code that indexes
            // by a loaded id relies on this.
            if (!fits)
                return reason = std::string("an entry's \"id\" ") + e["id"].dump() + " is outside the catalogue (0.." +
                                std::to_string(count - 1) + ")",
                       false;
            item.id = e["id"].get<int>();
        }
        out.push_back(item);
    }
    return true;
}

OJ entriesJson(const std::vector<Unlockcharacterlist>& list) {
    // Starting from an explicit array makes an empty list come out as [] and not null, which
    // entries() would refuse as not an array.
    OJ a = OJ::array();
    for (auto& e : list) {
        OJ o;
        o["name"] = e.name;
        o["id"] = e.id;
        a.push_back(o);
    }
    return a;
}

// Has to run before the member checks: contains() is false on anything but an object, so a file
// holding just [] or 5 would otherwise pass as a record with every member missing.
bool isObject(const json& j, std::string& reason) {
    if (!j.is_object()) reason = "expected a JSON object";
    return j.is_object();
}

}  // namespace

// Accepts an optional sign followed by digits only. "+12" gives 12; an empty text, a lone "-", "
// 12" and "12a" give nullopt. The digits are checked by hand because strtoll skips leading blanks
// and stops quietly at the first stray character.
std::optional<int> parseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number look out of range.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // The second test catches values that fit a long long but not an int, such as 3000000000.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}

std::optional<PlayerData> readPlayerData() {
    PlayerData d;
    bool ok = sl::JsonFile::read(kSave, [&](const json& j, std::string& reason) {
        if (!isObject(j, reason) || !optionalString(j, "Score", d.Score, reason) ||
            !optionalString(j, "Level", d.Level, reason))
            return false;
        if (d.Score) {
            const std::optional<int> score = parseDecimal(*d.Score);
            // Digits past what an int holds are out of range too, not malformed.
            const std::string& text = *d.Score;
            const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
            const bool digits = text.size() > sign && text.find_first_not_of("0123456789", sign) == std::string::npos;
            // Both refusals fail the read and differ only in the reason: "12a" is malformed, while
            // "99999999999" has no int value but is all digits, so it falls through to the range
            // message.
            if (!score && !digits) return reason = "\"Score\" is not a decimal integer", false;
            if (!score || !stored::scoreInRange(*score))
                return reason = "\"Score\" " + *d.Score + " is outside the game's range", false;
        }
        // Nothing reads the level back, but one no game could write means the file is not ours.
        if (d.Level && (!parseDecimal(*d.Level) || !stored::levelInRange(*parseDecimal(*d.Level))))
            return reason = "\"Level\" " + *d.Level + " is not a level number (0.." + std::to_string(stored::kMaxLevel) + ")", false;
        return true;
    });
    return ok ? std::optional<PlayerData>(d) : std::nullopt;
}

// Members without a value are left out, so an empty record is written as {} and reads back as
// empty.
OJ playerDataJson(const PlayerData& d) {
    OJ j = OJ::object();
    if (d.Score) j["Score"] = *d.Score;
    if (d.Level) j["Level"] = *d.Level;
    return j;
}

bool writePlayerData(const PlayerData& d) { return sl::JsonFile::write(kSave, playerDataJson(d)); }

std::optional<UnlockData> readUnlockData(const std::string& file) {
    UnlockData d;
    bool ok = sl::JsonFile::read(file, [&](const json& j, std::string& reason) {
        // Each list is held to its own catalogue size, and && stops at the first failure so that
        // `reason` describes that one.
        return isObject(j, reason) && entries(j, "Unlockcharacters", stored::kHeroCount, d.Unlockcharacters, reason) &&
               entries(j, "Unlockitems", stored::kGunCount, d.Unlockitems, reason);
    });
    return ok ? std::optional<UnlockData>(d) : std::nullopt;
}

OJ unlockDataJson(const UnlockData& d) {
    OJ j = OJ::object();
    j["Unlockcharacters"] = entriesJson(d.Unlockcharacters);
    j["Unlockitems"] = entriesJson(d.Unlockitems);
    return j;
}

bool writeUnlockData(const std::string& file, const UnlockData& d) { return sl::JsonFile::write(file, unlockDataJson(d)); }

bool writePurchase(const PlayerData& player, const std::string& file, const UnlockData& unlocks) {
    return DF::writeTogether({{kSave, sl::JsonFile::text(playerDataJson(player))},
                              {file, sl::JsonFile::text(unlockDataJson(unlocks))}});
}

bool writeWin(const PlayerData& player, int levelReached) {
    // Replaying an early level must not lower the progress: reaching 3 with 7 stored keeps 7. The
    // Level inside `player` is written as given.
    const int level = std::max(levelReached, sl::Prefs::getInt(stored::kLevelKey, 0));
    return sl::Prefs::setIntTogether(stored::kLevelKey, level, {{kSave, sl::JsonFile::text(playerDataJson(player))}});
}

std::optional<SoundData> readSoundData() {
    SoundData d;
    bool ok = sl::JsonFile::read(kSound, [&](const json& j, std::string& reason) {
        // The text is only checked to be a string, so callers must cope with one that is not a
        // number.
        return isObject(j, reason) && optionalString(j, "Sound", d.Sound, reason);
    });
    return ok ? std::optional<SoundData>(d) : std::nullopt;
}

bool writeSoundData(const SoundData& d) {
    OJ j = OJ::object();
    if (d.Sound) j["Sound"] = *d.Sound;
    return sl::JsonFile::write(kSound, j);
}

std::optional<MusicData> readMusicData() {
    MusicData d;
    bool ok = sl::JsonFile::read(kMusic, [&](const json& j, std::string& reason) {
        return isObject(j, reason) && optionalString(j, "Music", d.Music, reason);
    });
    return ok ? std::optional<MusicData>(d) : std::nullopt;
}

bool writeMusicData(const MusicData& d) {
    OJ j = OJ::object();
    if (d.Music) j["Music"] = *d.Music;
    return sl::JsonFile::write(kMusic, j);
}

bool folderExists(const std::string& folder) { return DF::directoryExists(folder); }
void createFolder(const std::string& folder) { DF::createDirectory(folder); }
bool fileExists(const std::string& file) { return DF::exists(file); }

}  // namespace game::saves
