// The interface's fixed texts: 22 keys in six languages.
//
// Language names are the ones the localiser passes around: "Turkish",
// "English", "French", "German", "Russian", "Spanish". The privacy text ends
// with the maker's web page, read from assets/settings/about.json
// ({"webPage": "..."}; a documented default when the file is missing or bad).
#pragma once

#include <array>
#include <string>

namespace sl::localisation {

inline constexpr int kWordCount = 22;

// The keys in table order ("drag1", "drag2", "credits", ...).
const std::array<std::string, kWordCount>& keys();
// The 22 entries of a language; all empty for a name that is not one of the six.
std::array<std::string, kWordCount> entries(const std::string& language);
// Language name for a system language code ("tr" -> "Turkish"); English otherwise.
std::string languageForCode(const std::string& code);
// Texts of our own beside the 22-key table, in the same six languages (English
// for any other name): "gameover" (the game-over panel's title),
// "gotoexit" (the goal line once no enemy is left) and "levelloadfailed"
// (the loading screen's message; "{level}" stands for the level's address).
// Empty for a key that is not one of them.
// "watchvideo" labels the level-complete panel's rewarded-video button.
std::string extraText(const std::string& key, const std::string& language);
// The maker's web page named at the end of the privacy text.
std::string makerWebPage();

}  // namespace sl::localisation
