// The text table: keys in order, languages chosen from the system language,
// shared entries, and the two long texts.
#include <gtest/gtest.h>

#include "localisation/TranslationTable.h"

namespace game {
namespace {

using namespace sl::localisation;

// Walks the first kWordCount keys and gives the first match, or -1 when there is none. The tests
// cast the result to size_t to index entries(), so they may pass only keys that exist.
int indexOf(const std::string& key) {
    const auto& k = keys();
    for (int i = 0; i < kWordCount; ++i)
        if (k[size_t(i)] == key) return i;
    return -1;
}

// Entries are paired with keys by position alone, so a key inserted or moved ahead of one of these
// four shows up here.
TEST(TranslationTable, KeysAreInTableOrder) {
    EXPECT_EQ(indexOf("drag1"), 0);
    EXPECT_EQ(indexOf("privacy"), 3);
    EXPECT_EQ(indexOf("tap"), 19);
    EXPECT_EQ(indexOf("guns2"), 21);
}

TEST(TranslationTable, SystemLanguagesMapToSixNamesWithEnglishForTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"tr", "Turkish"}, {"en", "English"}, {"fr", "French"}, {"de", "German"},
        {"ru", "Russian"}, {"es", "Spanish"}, {"it", "English"}, {"ja", "English"}};
    for (auto& [code, name] : cases) EXPECT_EQ(languageForCode(code), name) << code;
}

// Most of the checks run for six languages; the French ones below keep apart two entries that look
// like a pair.
TEST(TranslationTable, SharedAndSplitEntries) {
    for (const char* lang : {"English", "Turkish", "French", "German", "Russian", "Spanish"}) {
        auto e = entries(lang);
        EXPECT_EQ(e[size_t(indexOf("guns2"))], e[size_t(indexOf("guns1"))]) << lang;
        EXPECT_EQ(e[size_t(indexOf("drag2"))], e[size_t(indexOf("drag1"))]) << lang;
        for (auto& text : e) EXPECT_FALSE(text.empty()) << lang;
    }
    auto fr = entries("French");
    // Unlike guns1/guns2 and drag1/drag2, these two differ in French, so they must not be merged
    // into one shared text.
    EXPECT_EQ(fr[size_t(indexOf("heroesbuttontext1"))], "Héros");
    EXPECT_EQ(fr[size_t(indexOf("heroesbuttontext2"))], "Heroes");
    EXPECT_EQ(entries("Turkish")[size_t(indexOf("tap"))], "BAS");
    EXPECT_EQ(entries("English")[size_t(indexOf("endgametext"))], "Game Completed.\nCongratulations!\nFinal Score");
}

TEST(TranslationTable, PrivacyIsTurkishOnlyInTurkishAndCreditsAreTheSameEverywhere) {
    const size_t privacy = size_t(indexOf("privacy")), credits = size_t(indexOf("credits"));
    auto en = entries("English");
    // rfind with position 0 can match only at the start, so this is a "starts with" check; any
    // other text gives npos.
    EXPECT_EQ(en[privacy].rfind("PRIVACY POLICY :\n\n", 0), 0u);
    EXPECT_NE(en[privacy].find(makerWebPage()), std::string::npos);
    EXPECT_EQ(en[credits].rfind("CREDITS :\n\n", 0), 0u);
    EXPECT_EQ(en[credits].back(), '\n');
    // Turkish is left out because its privacy text has to differ, which is checked after the loop.
    for (const char* lang : {"French", "German", "Russian", "Spanish"}) {
        EXPECT_EQ(entries(lang)[privacy], en[privacy]) << lang;
        EXPECT_EQ(entries(lang)[credits], en[credits]) << lang;
    }
    auto tr = entries("Turkish");
    EXPECT_NE(tr[privacy], en[privacy]);
    EXPECT_NE(tr[privacy].find(makerWebPage()), std::string::npos);
}

// entries() does not fall back to English itself: that choice is made earlier, when
// languageForCode turns "it" into "English".
TEST(TranslationTable, UnknownLanguageGivesEmptyEntries) {
    for (auto& e : entries("Italian")) EXPECT_TRUE(e.empty());
}

// extraText() does fall back to English for an unknown language, but an unknown key gives an empty
// string.
TEST(TranslationTable, OwnTextsExistInEveryLanguageWithEnglishForTheRest) {
    for (const char* key : {"gameover", "gotoexit", "levelloadfailed"}) {
        const std::string english = extraText(key, "English");
        EXPECT_FALSE(english.empty()) << key;
        for (const char* lang : {"Turkish", "French", "German", "Russian", "Spanish"}) {
            EXPECT_FALSE(extraText(key, lang).empty()) << key << " " << lang;
            // Catches an English text copied into another language's place without being
            // translated.
            EXPECT_NE(extraText(key, lang), english) << key << " " << lang;
        }
        EXPECT_EQ(extraText(key, "Klingon"), english) << key;
    }
    EXPECT_EQ(extraText("gotoexit", "English"), "GO TO THE EXIT");
    EXPECT_EQ(extraText("gotoexit", "Turkish"), "ÇIKIŞA GİT");
    EXPECT_TRUE(extraText("nosuchkey", "English").empty());
}

}  // namespace
}  // namespace game
