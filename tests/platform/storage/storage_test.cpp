// Data folder, atomic writes, damaged files kept aside, and the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonFile.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Works upward through the storage layers in a temporary folder: the paths, writes and appends of
// DataFolder, then JsonFile, then Prefs. Two rules recur: a failed write leaves the old content
// whole, and a file that cannot be used is logged and renamed with a ".bad" suffix instead of
// being deleted. The fixture collects the log, so the tests can tell reported damage from a file
// that is simply missing.
class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink([this](log::Level, const std::string& m) { logged.push_back(m); });
    }
    // Removes the sink while logged, which it writes to, still exists.
    void TearDown() override { log::setSink(nullptr); }
    std::string read(const std::string& rel) { return DataFolder::readText(rel).value_or("<missing>"); }

    test::TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(Storage, WriteReplacesWholeFileAndLeavesNoTemporary) {
    // The first write has a leading slash and the second has none; the single entry in the list
    // shows that both reached one file.
    ASSERT_TRUE(DataFolder::writeTextAtomic("/save/save.json", "old"));
    ASSERT_TRUE(DataFolder::writeTextAtomic("save/save.json", "new content"));
    EXPECT_EQ(read("save/save.json"), "new content");
    EXPECT_EQ(DataFolder::listFiles(), (std::vector<std::string>{"save/save.json"}));
}

TEST_F(Storage, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(DataFolder::writeTextAtomic("save.json", "old"));
    // A folder where the temporary file must go makes the write fail before the rename.
    fs::create_directory(dir.path() / "save.json.tmp");
    EXPECT_FALSE(DataFolder::writeTextAtomic("save.json", "new"));
    EXPECT_EQ(read("save.json"), "old");
}

TEST_F(Storage, AppendedLinesFollowEachOtherAndACutLineStaysApart) {
    ASSERT_TRUE(DataFolder::appendLine("logs/events.jsonl", "one"));
    ASSERT_TRUE(DataFolder::appendLine("logs/events.jsonl", "two"));
    EXPECT_EQ(read("logs/events.jsonl"), "one\ntwo\n");
    // A crash in the middle of an append left a line without its end.
    { std::ofstream(dir.path() / "logs/events.jsonl", std::ios::app) << "thr"; }
    // The append has to end the cut line first; otherwise the file would read "thrfour" and both
    // entries would be spoiled.
    ASSERT_TRUE(DataFolder::appendLine("logs/events.jsonl", "four"));
    EXPECT_EQ(read("logs/events.jsonl"), "one\ntwo\nthr\nfour\n");
}

TEST_F(Storage, PathsThatLeaveTheFolderAreRefused) {
    // The second path starts inside the folder and the third begins with a slash, so looking only
    // at the first characters would not do.
    for (const char* bad : {"../outside.json", "save/../../x", "/../x"}) {
        EXPECT_FALSE(DataFolder::resolve(bad)) << bad;
        EXPECT_FALSE(DataFolder::writeTextAtomic(bad, "x")) << bad;
        EXPECT_FALSE(DataFolder::appendLine(bad, "x")) << bad;
    }
    // Dot segments are fine as long as the path stays inside the folder.
    EXPECT_TRUE(DataFolder::resolve("save/./save.json"));
}

TEST_F(Storage, JsonRecordIsPrettyPrintedInInsertionOrder) {
    // The ordered type keeps Score first; a plain nlohmann::json sorts its keys and would put
    // Level first.
    JsonFile::OrderedJson rec;
    rec["Score"] = "12";
    rec["Level"] = "3";
    ASSERT_TRUE(JsonFile::write("save/save.json", rec));
    // Four spaces of indent and no newline at the end.
    EXPECT_EQ(read("save/save.json"), "{\n    \"Score\": \"12\",\n    \"Level\": \"3\"\n}");
    auto back = JsonFile::read("save/save.json");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["Score"], "12");
}

TEST_F(Storage, DamagedFileIsReportedMovedAsideAndReadAsMissing) {
    DataFolder::writeTextAtomic("save/save.json", "{not json");
    EXPECT_FALSE(JsonFile::read("save/save.json"));
    // With the damaged file out of the way, the next save cannot overwrite the only copy of its
    // content.
    EXPECT_FALSE(DataFolder::exists("save/save.json"));
    EXPECT_EQ(read("save/save.json.bad"), "{not json");
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find((dir.path() / "save/save.json").string()), std::string::npos) << logged.back();

    // A second damaged copy never overwrites the first one kept aside.
    DataFolder::writeTextAtomic("save/save.json", "[broken");
    EXPECT_FALSE(JsonFile::read("save/save.json"));
    EXPECT_EQ(read("save/save.json.bad"), "{not json");
    // Once ".bad" is taken, the next copy gets a number, starting at 2.
    EXPECT_EQ(read("save/save.json.bad2"), "[broken");
}

TEST_F(Storage, ReaderThatRejectsAFieldTypeQuarantinesTheFile) {
    DataFolder::writeTextAtomic("save/save.json", R"({"Score": 12})");
    // The callback judges JSON that has already parsed. Returning false treats the file as
    // damaged, and the text put in reason goes into the log.
    bool ok = JsonFile::read("save/save.json", [](const nlohmann::json& j, std::string& reason) {
        // The comma operator sets reason first and then returns false.
        if (!j["Score"].is_string()) return reason = "Score is not a string", false;
        return true;
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(DataFolder::exists("save/save.json.bad"));
    EXPECT_NE(logged.back().find("Score is not a string"), std::string::npos);
}

TEST_F(Storage, MissingFileIsANormalStateWithoutReport) {
    EXPECT_FALSE(JsonFile::read("music/music.json"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(Storage, PrefsPersistAcrossReloadsWithDefaultsForMissingKeys) {
    EXPECT_FALSE(Prefs::hasKey("LevelId"));
    // An absent key gives the default passed in, so only hasKey can tell it from a stored 0.
    EXPECT_EQ(Prefs::getInt("LevelId", 0), 0);
    EXPECT_EQ(Prefs::getInt("Missing", 42), 42);
    Prefs::setInt("LevelId", 17);
    // Reads the store from disk again, so 17 is found only if setInt has already written it; the
    // reload after deleteKey checks the removal in the same way.
    Prefs::reload();
    EXPECT_TRUE(Prefs::hasKey("LevelId"));
    EXPECT_EQ(Prefs::getInt("LevelId"), 17);
    Prefs::deleteKey("LevelId");
    Prefs::reload();
    EXPECT_FALSE(Prefs::hasKey("LevelId"));
}

TEST_F(Storage, DamagedPrefsReadAsEmptyAndAreKeptAside) {
    // Valid JSON whose only member has the wrong type, so nothing is left to keep.
    DataFolder::writeTextAtomic("prefs.json", R"({"LevelId": "seven"})");
    Prefs::reload();
    EXPECT_FALSE(Prefs::hasKey("LevelId"));
    EXPECT_TRUE(DataFolder::exists("prefs.json.bad"));
    Prefs::setInt("LevelId", 1);
    // Saving a new preference must not touch the copy kept aside.
    EXPECT_EQ(read("prefs.json.bad"), R"({"LevelId": "seven"})");
}

}  // namespace
}  // namespace sl
