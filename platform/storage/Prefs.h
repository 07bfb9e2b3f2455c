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

namespace sl::Prefs {

bool hasKey(const std::string& key);
int getInt(const std::string& key, int defaultValue = 0);
void setInt(const std::string& key, int value);
void deleteKey(const std::string& key);
void deleteAll();
std::map<std::string, int> all();
// Drops the in-memory copy so the next access reads the file again (data folder changed).
void reload();

}  // namespace sl::Prefs
