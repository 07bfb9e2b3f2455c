// Writes that span several files (a purchase), the start-up repair after an
// interrupted run, and a preference store with one bad member.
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

// No root is set here, yet the tests place files through dir.path() and expect DataFolder to meet
// them, so they rely on TempDir's folder being the root.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink([this](log::Level, const std::string& m) { logged.push_back(m); });
    }
    void TearDown() override { log::setSink(nullptr); }
    // The marker tells a missing file from an empty one and makes a failed comparison readable.
    std::string read(const std::string& rel) { return DataFolder::readText(rel).value_or("<missing>"); }
    bool loggedWith(const std::string& part) const {
        for (const auto& m : logged)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(Recovery, WriteTogetherReplacesEveryFileAndLeavesNoJournal) {
    DataFolder::writeTextAtomic("save/save.json", "old money");
    // The leading slash does not make these absolute: the reads below find the same files without
    // it. save.json is replaced while items.json is new, so both situations are covered.
    ASSERT_TRUE(DataFolder::writeTogether({{"/save/save.json", "new money"}, {"/save/items.json", "new item"}}));
    EXPECT_EQ(read("save/save.json"), "new money");
    EXPECT_EQ(read("save/items.json"), "new item");
    // An exact list, so a leftover journal or temporary would fail it as well.
    EXPECT_EQ(DataFolder::listFiles(), (std::vector<std::string>{"save/items.json", "save/save.json"}));
}

TEST_F(Recovery, AJournalLeftByAKillIsCompletedAtTheNextStart) {
    // The state a kill leaves between the journal and the second file: the
    // money is already spent, the item not yet owned.
    DataFolder::writeTextAtomic("save/save.json", "new money");
    DataFolder::writeTextAtomic("save/items.json", "old items");
    // Written by hand in the journal's format: a "files" array of path and content. It lists
    // save.json too, although that file already has its new content, so the expected result is the
    // same whether or not recovery writes it again.
    DataFolder::writeTextAtomic(DataFolder::kJournal,
                                R"({"files":[{"path":"/save/save.json","content":"new money"},)"
                                R"({"path":"/save/items.json","content":"new items"}]})");
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(read("save/save.json"), "new money");
    EXPECT_EQ(read("save/items.json"), "new items");
    EXPECT_FALSE(DataFolder::exists(DataFolder::kJournal));
}

TEST_F(Recovery, AJournalThatIsNotOursIsKeptAsideAndNothingApplied) {
    DataFolder::writeTextAtomic("save/save.json", "money");
    // The path climbs out of the folder, which is enough to refuse the journal. recover() then
    // returns false, and the journal is renamed so that it is not met again at the next start.
    DataFolder::writeTextAtomic(DataFolder::kJournal, R"({"files":[{"path":"../../etc/x","content":"evil"}]})");
    EXPECT_FALSE(DataFolder::recover());
    EXPECT_EQ(read("save/save.json"), "money");
    EXPECT_FALSE(DataFolder::exists(DataFolder::kJournal));
    EXPECT_TRUE(DataFolder::exists(std::string(DataFolder::kJournal) + ".bad"));
    EXPECT_TRUE(loggedWith("not a journal"));
}

TEST_F(Recovery, StaleTemporariesOfInterruptedWritesAreRemoved) {
    DataFolder::writeTextAtomic("save/save.json", "kept");
    // The write above has already created the save folder; without it this stream would fail
    // silently and the test would prove nothing.
    std::ofstream(dir.path() / "save/save.json.tmp") << "half writ";
    std::ofstream(dir.path() / "prefs.json.tmp") << "{";
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(DataFolder::listFiles(), (std::vector<std::string>{"save/save.json"}));
}

TEST_F(Recovery, OneBadPreferenceIsDroppedAndReportedAndTheOthersKept) {
    // Three members cannot be an int: "two" is a string, 99999999999 is above 2147483647 and 1.5
    // has a fraction. ItemId and LevelId remain.
    DataFolder::writeTextAtomic("prefs.json", R"({"LevelId": 7, "CharacterId": "two", "ItemId": 3,)"
                                              R"( "Big": 99999999999, "Half": 1.5})");
    // The file was written without going through Prefs, so it has to be told to read it.
    Prefs::reload();
    EXPECT_EQ(Prefs::all(), (std::map<std::string, int>{{"ItemId", 3}, {"LevelId", 7}}));
    EXPECT_TRUE(loggedWith("\"CharacterId\": \"two\""));
    EXPECT_TRUE(loggedWith("\"Big\": 99999999999"));
    EXPECT_TRUE(loggedWith("\"Half\": 1.5"));
    // The original stays readable aside; the store on disk holds the good keys.
    EXPECT_NE(read("prefs.json.bad").find("\"two\""), std::string::npos);
    // Reading again takes LevelId from the disk, which shows that the cleaned store was saved and
    // not just held in memory.
    Prefs::reload();
    EXPECT_EQ(Prefs::getInt("LevelId"), 7);
}

// A write that fails as on a full disk: a folder stands where its temporary goes.
class JournalOrder : public Recovery {
protected:
    void block(const std::string& rel) { fs::create_directories(dir.path() / (rel + ".tmp")); }
    // fs::remove deletes a folder only when it is empty, which holds as long as nothing was put
    // into the blocking one.
    void unblock(const std::string& rel) { fs::remove(dir.path() / (rel + ".tmp")); }
    void SetUp() override {
        Recovery::SetUp();
        DataFolder::writeTextAtomic("save/save.json", "money 100000");
        DataFolder::writeTextAtomic("save/items.json", "old items");
    }
};

TEST_F(JournalOrder, AJournalLeftByAFullDiskIsCompletedBeforeTheNextWrite) {
    // The journal gets written but save.json cannot be, so the call fails and leaves the journal
    // behind. The next write first completes it (money 99997, new items) and then puts 100003 on
    // top. In the opposite order the journal would bring 99997 back.
    block("save/save.json");
    EXPECT_FALSE(DataFolder::writeTogether({{"/save/save.json", "money 99997"}, {"/save/items.json", "new items"}}));
    unblock("save/save.json");
    ASSERT_TRUE(DataFolder::writeTextAtomic("/save/save.json", "money 100003"));  // the same run wins
    EXPECT_FALSE(DataFolder::exists(DataFolder::kJournal));
    // With the journal already gone there is nothing to repair, and that counts as success.
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(read("save/save.json"), "money 100003");
    EXPECT_EQ(read("save/items.json"), "new items");
}

TEST_F(JournalOrder, AJournalNeverReplacesAFileSavedAfterIt) {
    // This time the second file is blocked. The journal still lists money 99997 when 100003 is
    // saved, so recovery may deliver items.json alone and must pass over the outdated save.json
    // entry.
    block("save/items.json");
    EXPECT_FALSE(DataFolder::writeTogether({{"/save/save.json", "money 99997"}, {"/save/items.json", "new items"}}));
    // The journal cannot be completed yet; the newer save lands anyway.
    ASSERT_TRUE(DataFolder::writeTextAtomic("/save/save.json", "money 100003"));
    unblock("save/items.json");
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(read("save/save.json"), "money 100003");
    EXPECT_EQ(read("save/items.json"), "new items");
    EXPECT_FALSE(DataFolder::exists(DataFolder::kJournal));
}

TEST_F(JournalOrder, ANewJournalCarriesWhatAnUnfinishedOneStillOwes) {
    block("save/items.json");
    EXPECT_FALSE(DataFolder::writeTogether({{"/save/save.json", "money 99997"}, {"/save/items.json", "new items"}}));
    // Neither file named here is blocked; the call fails because items.json is still owed from the
    // first one. The new journal has to hold three files, with the later 99977 in place of 99997.
    EXPECT_FALSE(DataFolder::writeTogether({{"/save/save.json", "money 99977"}, {"/save/char.json", "new hero"}}));
    unblock("save/items.json");
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(read("save/save.json"), "money 99977");
    EXPECT_EQ(read("save/items.json"), "new items");
    EXPECT_EQ(read("save/char.json"), "new hero");
}

TEST_F(Recovery, IntLimitsThemselvesArePreferenceValues) {
    // The first two are the ends of the 32-bit int range and are kept; 2147483648 is one above the
    // top and is dropped.
    DataFolder::writeTextAtomic("prefs.json", R"({"Low": -2147483648, "High": 2147483647, "Over": 2147483648})");
    Prefs::reload();
    EXPECT_EQ(Prefs::all(), (std::map<std::string, int>{{"High", 2147483647}, {"Low", -2147483648}}));
}

}  // namespace
}  // namespace sl
