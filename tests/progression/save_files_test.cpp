// Save records: exact file shape, reading back what this game wrote before,
// missing members and files, and damaged files kept aside.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "progression/SaveFiles.h"
#include "support/TempDir.h"

namespace game {
namespace {

namespace DF = sl::DataFolder;

// GoogleTest builds a new fixture object for each test, so `dir` gives each one an empty data
// folder and takes it away afterwards. Nothing saved in one test is visible to the next.
class SaveFiles : public ::testing::Test {
protected:
    // The empty sink swallows log lines while a test runs. It is set through a free function and
    // would outlast the fixture, so TearDown has to clear it.
    void SetUp() override { sl::log::setSink([](sl::log::Level, const std::string&) {}); }
    void TearDown() override { sl::log::setSink(nullptr); }
    sl::test::TempDir dir;
};

TEST_F(SaveFiles, WritesMembersInOrderWithFourSpaceIndentation) {
    ASSERT_TRUE(saves::writePlayerData({"12", "3"}));
    // The comparison is of the whole text, so it also pins that Score comes before Level, that
    // both numbers are quoted strings, and that no newline follows the closing brace.
    EXPECT_EQ(*DF::readText(saves::kSave), "{\n    \"Score\": \"12\",\n    \"Level\": \"3\"\n}");
    UnlockData u;
    u.Unlockcharacters.push_back({"Worker man (LVL 5)", 1});
    ASSERT_TRUE(saves::writeUnlockData(saves::kChar, u));
    // Unlike the score, `id` is a bare number. A list with no entries is still written, as `[]`,
    // and is not left out.
    EXPECT_EQ(*DF::readText(saves::kChar),
              "{\n    \"Unlockcharacters\": [\n        {\n            \"name\": \"Worker man (LVL 5)\",\n"
              "            \"id\": 1\n        }\n    ],\n    \"Unlockitems\": []\n}");
    ASSERT_TRUE(saves::writeSoundData({"0"}));
    EXPECT_EQ(*DF::readText(saves::kSound), "{\n    \"Sound\": \"0\"\n}");
}

TEST_F(SaveFiles, ReadsFilesOfAnyWhitespaceAndIgnoresUnknownMembers) {
    // The members come in the opposite order from the writer's and on one line, so the reader has
    // to go by name. The values come back as text, sign included.
    DF::writeTextAtomic(saves::kSave, R"({"Level":"7","Score":"-15","Extra":true})");
    auto p = saves::readPlayerData();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Score, "-15");
    EXPECT_EQ(p->Level, "7");
    // The two identical entries must both survive: the reader does not merge duplicates. The
    // absent Unlockcharacters reads as an empty list and does not fail the file.
    DF::writeTextAtomic(saves::kItems, R"({"Unlockitems":[{"name":"Rifle","id":2},{"name":"Rifle","id":2}]})");
    auto u = saves::readUnlockData(saves::kItems);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->Unlockcharacters.empty());
    ASSERT_EQ(u->Unlockitems.size(), 2u);
    EXPECT_EQ(u->Unlockitems[1].id, 2);
}

TEST_F(SaveFiles, MissingMembersStayWithoutValueAndMissingFilesAreNormal) {
    DF::writeTextAtomic(saves::kSave, R"({"Level": "2"})");
    auto p = saves::readPlayerData();
    ASSERT_TRUE(p);
    // Here only Level is present, so the record is read and Score is an empty optional, which a
    // caller can tell apart from "0".
    EXPECT_FALSE(p->Score);
    EXPECT_FALSE(saves::readMusicData());
    // A `.bad` copy is the mark of damage; a file that was never written must not leave one.
    EXPECT_FALSE(DF::exists("music/music.json.bad"));
}

// One damaged file: the label, the save it is written to and its exact text. The label also
// becomes part of the test's name, so it has to be unique and use only letters, digits and
// underscores.
struct Damaged {
    const char* what;
    const char* file;
    const char* content;
};

// GoogleTest finds this by argument lookup and prints the label where it would otherwise dump the
// struct's bytes.
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.what; }

class DamagedSaves : public SaveFiles, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedSaves, ReadAsMissingAndAreKeptAside) {
    DF::writeTextAtomic(GetParam().file, GetParam().content);
    const std::string file = GetParam().file;
    // `file` is a std::string so that `==` compares text. Any name other than the player and sound
    // saves goes to the unlock reader, so a case for another kind of save needs its own branch
    // here.
    bool read = file == saves::kSave ? bool(saves::readPlayerData())
                : file == saves::kSound ? bool(saves::readSoundData())
                                        : bool(saves::readUnlockData(file));
    EXPECT_FALSE(read);
    EXPECT_FALSE(DF::exists(file));
    // Comparing optionals covers two failures at once: no `.bad` file, or one whose text differs
    // from what was written.
    EXPECT_EQ(DF::readText(file + ".bad"), std::optional<std::string>(GetParam().content));
}

// The first cases break the JSON or the type of a member, the later ones only the range. Several
// sit one step past a limit: score 1000000001, hero id 11 and gun id 10 are refused, while hero 10
// and gun 9 are accepted in the edge test below. Changing a limit or the catalogue means changing
// both tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaves,
    ::testing::Values(Damaged{"not_json", saves::kSave, "{\"Score\": \"1"},
                      Damaged{"score_not_decimal", saves::kSave, R"({"Score": "12abc", "Level": "1"})"},
                      Damaged{"score_a_number", saves::kSave, R"({"Score": 12})"},
                      Damaged{"array_file", saves::kSave, "[1, 2]"},
                      Damaged{"entries_not_array", saves::kChar, R"({"Unlockcharacters": {"id": 1}})"},
                      Damaged{"id_not_int", saves::kItems, R"({"Unlockitems": [{"name": "x", "id": "2"}]})"},
                      Damaged{"sound_not_string", saves::kSound, R"({"Sound": 1})"},
                      // Well-formed but out of the game's range: no run of this game writes them.
                      Damaged{"score_int_max", saves::kSave, R"({"Score": "2147483647", "Level": "1"})"},
                      Damaged{"score_int_min", saves::kSave, R"({"Score": "-2147483648", "Level": "1"})"},
                      Damaged{"score_past_limit", saves::kSave, R"({"Score": "1000000001"})"},
                      Damaged{"score_past_int", saves::kSave, R"({"Score": "99999999999"})"},
                      Damaged{"level_int_max", saves::kSave, R"({"Score": "5", "Level": "2147483647"})"},
                      Damaged{"level_negative", saves::kSave, R"({"Score": "5", "Level": "-1"})"},
                      Damaged{"level_not_decimal", saves::kSave, R"({"Score": "5", "Level": "one"})"},
                      Damaged{"id_past_int", saves::kItems, R"({"Unlockitems": [{"name": "x", "id": 99999999999}]})"},
                      Damaged{"id_negative", saves::kChar, R"({"Unlockcharacters": [{"name": "x", "id": -1}]})"},
                      Damaged{"hero_past_catalogue", saves::kChar, R"({"Unlockcharacters": [{"name": "x", "id": 11}]})"},
                      Damaged{"gun_past_catalogue", saves::kItems, R"({"Unlockitems": [{"name": "x", "id": 10}]})"}),
    [](const ::testing::TestParamInfo<Damaged>& i) { return std::string(i.param.what); });

TEST_F(SaveFiles, ValuesAtTheEdgesOfTheRangeAreRead) {
    DF::writeTextAtomic(saves::kSave, R"({"Score": "-1000000000", "Level": "1000000"})");
    EXPECT_TRUE(saves::readPlayerData());
    // The two raw strings join into one JSON object, so a single file checks the last hero id and
    // the last gun id together.
    DF::writeTextAtomic(saves::kChar, R"({"Unlockcharacters": [{"name": "Mask man", "id": 10}],)"
                                      R"( "Unlockitems": [{"name": "Pistol Gun", "id": 9}]})");
    EXPECT_TRUE(saves::readUnlockData(saves::kChar));
}

TEST_F(SaveFiles, APurchaseWritesTheMoneyAndTheListTogether) {
    UnlockData u;
    u.Unlockitems.push_back({"Laser Gun (LVL 3)", 1});
    ASSERT_TRUE(saves::writePurchase({"9", "3"}, saves::kItems, u));
    EXPECT_EQ(saves::readPlayerData()->Score, "9");
    ASSERT_EQ(saves::readUnlockData(saves::kItems)->Unlockitems.size(), 1u);
    // With both files readable, no journal may remain once the purchase has returned.
    EXPECT_FALSE(DF::exists(DF::kJournal));
}

// Something other than a file where the save should be (a FIFO would block a
// plain open for ever) is damage: reported, moved aside, read as missing.
TEST_F(SaveFiles, ASaveThatIsNotARegularFileIsKeptAside) {
    const auto file = DF::resolve(saves::kSave);
    ASSERT_TRUE(file);
    // Nothing has been saved yet in this test, and mkfifo does not create missing parent folders.
    std::filesystem::create_directories(file->parent_path());
    ASSERT_EQ(mkfifo(file->c_str(), 0600), 0);
    EXPECT_FALSE(saves::readPlayerData());
    EXPECT_FALSE(std::filesystem::exists(*file));
    // The type is checked as well as the name: the FIFO itself must have been moved, not replaced
    // by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(file->string() + ".bad"));
}

// The whole string has to be one integer that fits: "3 " fails for its trailing blank, "0x10" for
// the x, and "99999999999" because it is beyond 2147483647.
TEST(SaveDecimal, ParsesOnlyWholeDecimalIntegers) {
    EXPECT_EQ(saves::parseDecimal("12"), 12);
    EXPECT_EQ(saves::parseDecimal("-15"), -15);
    for (const char* bad : {"", "-", "1.5", " 3", "3 ", "0x10", "99999999999"}) EXPECT_FALSE(saves::parseDecimal(bad)) << bad;
}

}  // namespace
}  // namespace game
