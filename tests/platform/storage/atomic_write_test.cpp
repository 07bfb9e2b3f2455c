// An atomic write stopped at its most fragile moment: the new content is in
// the temporary file, the rename has not happened. The old file must still be
// whole, the new content complete beside it, and the next start must clear
// the leftover, for the plain writes and for the saves the game makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

struct StoppedBeforeRename {};

class StoppedWrite : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink([](log::Level, const std::string&) {});
    }
    void TearDown() override {
        DataFolder::beforeRename() = nullptr;
        log::setSink(nullptr);
    }
    // Runs `write` with every atomic write stopped just before its rename.
    template <class Write>
    void stopBeforeRename(Write write) {
        stops = 0;
        DataFolder::beforeRename() = [this](const fs::path& temporary, const fs::path& target) {
            ++stops;
            temporaryContent = files::readWhole(temporary).value_or("<missing>");
            targetContent = files::readWhole(target).value_or("<missing>");
            temporaryName = temporary;
            throw StoppedBeforeRename{};
        };
        EXPECT_THROW(write(), StoppedBeforeRename) << "the write never reached a rename";
        DataFolder::beforeRename() = nullptr;
    }
    std::string read(const std::string& rel) { return DataFolder::readText(rel).value_or("<missing>"); }

    test::TempDir dir;
    int stops = 0;
    std::string temporaryContent, targetContent;
    fs::path temporaryName;
};

TEST_F(StoppedWrite, TheOldFileStaysWholeAndTheNewContentWaitsBesideIt) {
    ASSERT_TRUE(DataFolder::writeTextAtomic("save/save.json", R"({"Score": "120"})"));
    stopBeforeRename([] { DataFolder::writeTextAtomic("save/save.json", R"({"Score": "95", "Level": "4"})"); });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(temporaryContent, R"({"Score": "95", "Level": "4"})") << "flushed whole before the rename";
    EXPECT_EQ(targetContent, R"({"Score": "120"})");
    EXPECT_EQ(read("save/save.json"), R"({"Score": "120"})") << "the old file is untouched";
    EXPECT_NE(temporaryName, dir.path() / "save/save.json");
    EXPECT_EQ(temporaryName.parent_path(), dir.path() / "save") << "same folder, so the rename cannot cross disks";

    // The next start clears the leftover and keeps the old save.
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(DataFolder::listFiles(), (std::vector<std::string>{"save/save.json"}));
    EXPECT_EQ(read("save/save.json"), R"({"Score": "120"})");
    ASSERT_TRUE(DataFolder::writeTextAtomic("save/save.json", R"({"Score": "95"})"));
    EXPECT_EQ(read("save/save.json"), R"({"Score": "95"})");
}

TEST_F(StoppedWrite, AFirstWriteStoppedLeavesNoHalfFile) {
    stopBeforeRename([] { DataFolder::writeTextAtomic("sound/sound.json", R"({"Sound": "0"})"); });
    EXPECT_EQ(targetContent, "<missing>");
    EXPECT_FALSE(DataFolder::exists("sound/sound.json"));
}

TEST_F(StoppedWrite, ThePreferenceStoreKeepsItsOldValues) {
    Prefs::setInt("LevelId", 7);
    stopBeforeRename([] { Prefs::setInt("LevelId", 8); });
    EXPECT_EQ(stops, 1);
    Prefs::reload();
    EXPECT_EQ(Prefs::getInt("LevelId", 0), 7);
}

}  // namespace
}  // namespace sl
