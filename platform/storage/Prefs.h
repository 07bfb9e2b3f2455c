// The preference store: integers by string key, kept in prefs.json in the data
// folder and written (atomically) at every change, so progress survives a crash.
// A missing key reads as the default given. A store that is not a JSON object
// is reported, kept aside and read as empty; one bad member (not an int) is
// reported and dropped alone, the other keys are kept. Range rules of the
// game's own keys live with the game (progression/StoredValues.h).
// (Former note:) a damaged store is reported, kept
// aside and read as empty.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sl::Prefs {

bool hasKey(const std::string& key);
int getInt(const std::string& key, int defaultValue = 0);
void setInt(const std::string& key, int value);
// setInt, with the store written together with `others` (relative data path,
// content), all or nothing through the data folder's journal: a win's level
// and money. False when the write failed (the journal then finishes it at the
// next start); the value is set in memory either way.
bool setIntTogether(const std::string& key, int value, const std::vector<std::pair<std::string, std::string>>& others);
void deleteKey(const std::string& key);
void deleteAll();
std::map<std::string, int> all();
// Drops the in-memory copy so the next access reads the file again (data folder changed).
void reload();

}  // namespace sl::Prefs
