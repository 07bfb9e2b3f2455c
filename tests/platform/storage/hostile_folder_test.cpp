// A data folder someone has tampered with: links planted where game files and
// folders belong, FIFOs and links named as temporaries. No write may leave the
// folder or stall, and what was planted is moved aside and reported by its
// own name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "progression/SaveFiles.h"
#include "support/TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Both lie side by side in one temporary folder; DataFolder is rooted at `data`, so anything that
// turns up in `outside` got there through a link.
struct Folders {
    fs::path data, outside;
};

// The test runs `plant`, takes a snapshot of `outside`, then runs `act`. `act` takes no argument
// because DataFolder already has its root from SetUp.
struct HostileCase {
    const char* name;
    // Plants something in `data` (pointing at `outside` where it is a link).
    std::function<void(const Folders&)> plant;
    // What the game does next; false when the game reports a failure.
    std::function<bool()> act;
    // The entry that must have been set aside and named in a message ("" when nothing is reported).
    const char* reported;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Follows links. A file that cannot be opened gives "", the same as an empty one.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void plantLink(const fs::path& target, const fs::path& at) {
    fs::create_directories(at.parent_path());
    // The target is stored as given and need not exist, which is how the dangling cases are made.
    // A relative target is resolved from the link's own folder. Throws if something already stands
    // at `at`.
    fs::create_symlink(target, at);
}

void plantFifo(const fs::path& at) {
    fs::create_directories(at.parent_path());
    // A failed ASSERT leaves just this helper, and the calling test goes on. Opening a FIFO for
    // writing normally blocks until a reader appears, so a write that opened it carelessly would
    // hang the test.
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
}

const HostileCase kHostileCases[] = {
    {"AnalyticsLogLinkedToAFileOutside",
     [](const Folders& f) { plantLink(f.outside / "victim.txt", f.data / "analytics.jsonl"); },
     [] { return DataFolder::appendLine("analytics.jsonl", R"({"event":"x"})"); }, "analytics.jsonl"},
    {"SaveLinkedToAFileOutside", [](const Folders& f) { plantLink(f.outside / "victim.txt", f.data / "save/save.json"); },
     [] { return game::saves::writePlayerData({"5", "1"}); }, "save/save.json"},
    {"SaveFolderLinkedToAFolderOutside", [](const Folders& f) { plantLink(f.outside, f.data / "save"); },
     [] { return game::saves::writePlayerData({"5", "1"}); }, "save"},
    {"PreferencesLinkedToAFileOutside", [](const Folders& f) { plantLink(f.outside / "victim.txt", f.data / "prefs.json"); },
     [] {
         // The outcome of setInt is not looked at here, so success is judged by the value read
         // back and by prefs.json being present in the folder.
         Prefs::setInt("LevelId", 4);
         return Prefs::getInt("LevelId", 0) == 4 && DataFolder::exists("prefs.json");
     },
     "prefs.json"},
    {"DanglingTemporaryLinkOfTheSave",
     [](const Folders& f) { plantLink(f.outside / "created.txt", f.data / "save/save.json.tmp"); },
     [] { return game::saves::writePlayerData({"5", "1"}); }, ""},
    {"DanglingTemporaryLinkOfTheJournal",
     [](const Folders& f) { plantLink(f.outside / "created.txt", f.data / "journal.json.tmp"); },
     [] { return game::saves::writePurchase({"5", "1"}, game::saves::kItems, {}); }, ""},
    {"FifoAsTheSaveTemporary", [](const Folders& f) { plantFifo(f.data / "save/save.json.tmp"); },
     [] { return game::saves::writePlayerData({"5", "1"}); }, ""},
    {"FifoAsTheJournalTemporary", [](const Folders& f) { plantFifo(f.data / "journal.json.tmp"); },
     [] { return game::saves::writePurchase({"5", "1"}, game::saves::kItems, {}); }, ""},
    {"FifoAsTheAnalyticsLog", [](const Folders& f) { plantFifo(f.data / "analytics.jsonl"); },
     [] { return DataFolder::appendLine("analytics.jsonl", R"({"event":"x"})"); }, "analytics.jsonl"},
    {"SaveLinkedToAnOutsideSaveIsNotRead",
     [](const Folders& f) {
         // Replaces the "precious" text from SetUp. The unnamed stream closes at the end of the
         // statement, so the content is on disk before `act` tries to read it.
         std::ofstream(f.outside / "victim.txt") << R"({"Score": "999999", "Level": "9"})";
         plantLink(f.outside / "victim.txt", f.data / "save/save.json");
     },
     [] { return !game::saves::readPlayerData().has_value(); }, "save/save.json"},
    {"SaveFolderLinkedToAnOutsideFolderIsNotRead",
     [](const Folders& f) {
         // The file carries the save's own name, so through the linked folder it would be found as
         // save/save.json. The result of the read is inverted: getting no player data is the
         // success.
         std::ofstream(f.outside / "save.json") << R"({"Score": "999999", "Level": "9"})";
         plantLink(f.outside, f.data / "save");
     },
     [] { return !game::saves::readPlayerData().has_value(); }, ""},
};

// Serves TEST_P and TEST_F alike. The TEST_F tests have no parameter and must not call GetParam(),
// which aborts there.
class HostileFolder : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        folders.data = dir.path() / "data";
        folders.outside = dir.path() / "outside";
        fs::create_directories(folders.data);
        fs::create_directories(folders.outside);
        std::ofstream(folders.outside / "victim.txt") << "precious\n";
        DataFolder::setRoot(folders.data);
        Prefs::reload();
        // Installed last, so messages logged while the folders are being prepared stay out of
        // `logged`.
        log::setSink([this](log::Level, const std::string& m) { logged.push_back(m); });
    }
    // The sink holds `this`; left in place, the next message would be written into a destroyed
    // fixture.
    void TearDown() override { log::setSink(nullptr); }
    // Every file below the outside folder with its content.
    std::map<std::string, std::string> outsideFiles() const {
        // Keyed by relative path, so comparing two of these maps shows files added, removed or
        // changed, whatever order the iterator visits them in.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folders.outside))
            if (e.is_regular_file()) out[e.path().lexically_relative(folders.outside).string()] = contentOf(e.path());
        return out;
    }

    test::TempDir dir;
    Folders folders;
    std::vector<std::string> logged;
};

TEST_P(HostileFolder, NothingIsWrittenOutsideAndWhatWasPlantedIsNamed) {
    const HostileCase& c = GetParam();
    c.plant(folders);
    // Taken after planting, because some cases write into `outside` themselves.
    const auto before = outsideFiles();
    EXPECT_TRUE(c.act());
    EXPECT_EQ(outsideFiles(), before);
    // Messages name what was planted, never where a link points.
    for (const auto& m : logged) {
        EXPECT_EQ(m.find(folders.outside.string()), std::string::npos) << m;
        // Catches a target given by its bare file name, which the check for the full folder path
        // would let through.
        EXPECT_EQ(m.find("victim"), std::string::npos) << m;
    }
    // "" points at its terminating zero, so those cases skip this block and rest on the checks
    // above.
    if (*c.reported) {
        const std::string planted = (folders.data / c.reported).string();
        bool named = false;
        // rfind with position 0 tests for a prefix. The colon keeps entries apart: for "save", a
        // message starting with ".../data/save/save.json:" does not count.
        for (const auto& m : logged) named = named || (m.rfind(planted + ":", 0) == 0 && m.find("kept aside as") != std::string::npos);
        EXPECT_TRUE(named) << "no message names " << planted;
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link that was set aside is found even if
        // its target is missing; exists() would follow it.
        EXPECT_TRUE(fs::symlink_status(fs::path(planted + ".bad"), ec).type() != fs::file_type::not_found)
            << "not set aside as " << planted << ".bad";
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, HostileFolder, ::testing::ValuesIn(kHostileCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The start-up repair removes temporaries of every kind, never what a link points to.
TEST_F(HostileFolder, StaleTemporariesOfAnyKindAreRemovedAtStart) {
    // Five kinds follow: a link to a real file, a dangling link, a FIFO, a folder with content and
    // a plain file.
    plantLink(folders.outside / "victim.txt", folders.data / "prefs.json.tmp");
    plantLink(folders.outside / "gone.txt", folders.data / "save/save.json.tmp");
    plantFifo(folders.data / "journal.json.tmp");
    // The inner folder makes this one non-empty, so a plain remove would fail on it.
    fs::create_directories(folders.data / "save/char.json.tmp/inner");
    std::ofstream(folders.data / "save/items.json.tmp") << "half";
    const auto before = outsideFiles();
    EXPECT_TRUE(DataFolder::recover());
    EXPECT_EQ(outsideFiles(), before);
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(folders.data)) left.push_back(e.path().filename().string());
    // Folders are listed too, so any surviving temporary would appear next to "save", which is
    // itself no temporary and stays.
    EXPECT_EQ(left, std::vector<std::string>{"save"});
}

TEST_F(HostileFolder, AFileSetAsideIsNamedByItsOwnPathNotALinksTarget) {
    // Resolved from data/save, two steps up lead out of data, so the link reaches
    // outside/victim.txt.
    plantLink("../../outside/victim.txt", folders.data / "save/save.json");
    auto moved = DataFolder::moveAside("save/save.json");
    ASSERT_TRUE(moved);
    // Relative to the root, like the argument. Resolving the link first would have produced a path
    // to victim.txt instead.
    EXPECT_EQ(*moved, "save/save.json.bad");
    EXPECT_EQ(contentOf(folders.outside / "victim.txt"), "precious\n");
}

}  // namespace
}  // namespace sl
