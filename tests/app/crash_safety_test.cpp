// Kills the real game with SIGKILL at random moments while it buys heroes and
// guns and wins level 1, and checks after every kill (and the start-up repair
// the next run does) that every save file and the preference store is whole,
// that each purchase landed whole or not at all (the money spent always
// equals the prices of the entries added) and that a win's money never
// lands without its level.
//
// SIGHTLINE_CRASH_CYCLES sets the number of kills (default 40; run 200 or
// more locally), SIGHTLINE_CRASH_SEED the random source.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "progression/SaveFiles.h"
#include "support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
namespace DF = sl::DataFolder;

struct State {
    int score = 0;
    std::vector<Unlockcharacterlist> heroes, guns;
    int level = 0;
};

long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

// Starts the game on `script` in `data`, kills it after `delay`; true when it was still running.
bool runAndKill(const fs::path& data, const fs::path& script, std::chrono::microseconds delay) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(SIGHTLINE_BINARY, SIGHTLINE_BINARY, "--headless", "--data", data.c_str(), "--script", script.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(useconds_t(delay.count()));
    const bool running = ::kill(pid, SIGKILL) == 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return running && WIFSIGNALED(status);
}

std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& f : DF::listFiles())
        if (f.find(".bad") != std::string::npos || f.ends_with(".tmp") || f == DF::kJournal) out.push_back(f);
    (void)root;
    return out;
}

bool samePrefix(const std::vector<Unlockcharacterlist>& before, const std::vector<Unlockcharacterlist>& after) {
    if (after.size() < before.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].id != after[i].id || before[i].name != after[i].name) return false;
    return true;
}

TEST(CrashSafety, EveryKillLeavesWholeFilesAndWholePurchases) {
    sl::log::setSink([](sl::log::Level, const std::string&) {});
    sl::test::TempDir data;
    const long cycles = envOr("SIGHTLINE_CRASH_CYCLES", 40);
    const unsigned seed = unsigned(envOr("SIGHTLINE_CRASH_SEED", 21));
    std::mt19937 random(seed);

    const fs::path buy = fs::path(SIGHTLINE_TEST_DIR) / "scenarios/crash_purchases.json";
    nlohmann::json winScript = nlohmann::json::parse(std::ifstream(fs::path(SIGHTLINE_TEST_DIR) / "scenarios/clear_level1.json"));
    winScript.erase("prefs");  // the level is set below, keeping the other keys
    const fs::path win = data.path() / "win-script.json";
    std::ofstream(win) << winScript.dump();

    saves::writePlayerData({"100000", "1"});
    State before{100000, {}, {}, 1};
    long killedRunning = 0, journalsCompleted = 0, purchasesSeen = 0, winsSeen = 0;
    std::vector<std::string> faults;

    for (long cycle = 0; cycle < cycles; ++cycle) {
        const bool buying = cycle % 2 == 0;
        if (!buying) {
            sl::Prefs::reload();
            sl::Prefs::setInt("LevelId", 1);
            before.level = 1;
        }
        // The purchase run takes about 0.3 s and the win about 2 s in release;
        // the kills spread a little past each, so some runs reach their save.
        const auto span = buying ? 400000 : 2600000;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, span)(random));
        killedRunning += runAndKill(data.path(), buying ? buy : win, delay);

        journalsCompleted += DF::exists(DF::kJournal);
        DF::recover();  // what the next start does first
        sl::Prefs::reload();
        State after;
        auto player = saves::readPlayerData();
        auto heroes = saves::readUnlockData(saves::kChar);
        auto guns = saves::readUnlockData(saves::kItems);
        after.score = player && player->Score ? *saves::parseDecimal(*player->Score) : 0;
        if (heroes) after.heroes = heroes->Unlockcharacters;
        if (guns) after.guns = guns->Unlockitems;
        after.level = sl::Prefs::getInt("LevelId", 0);

        const std::string at = "cycle " + std::to_string(cycle) + " (" + (buying ? "buying" : "winning") +
                               ", killed after " + std::to_string(delay.count()) + " us): ";
        if (auto left = leftovers(data.path()); !left.empty()) faults.push_back(at + "left " + left.front());
        if (!player) faults.push_back(at + "no readable save.json");
        if (!samePrefix(before.heroes, after.heroes) || !samePrefix(before.guns, after.guns))
            faults.push_back(at + "an earlier purchase was lost");
        const long added = 20L * long(after.heroes.size() - before.heroes.size()) + 3L * long(after.guns.size() - before.guns.size());
        if (buying) {
            if (before.score - after.score != added)
                faults.push_back(at + "money " + std::to_string(before.score) + " -> " + std::to_string(after.score) +
                                 " for items worth " + std::to_string(added));
            purchasesSeen += added > 0;
        } else {
            if (added != 0) faults.push_back(at + "a win added purchases");
            if (after.score < before.score) faults.push_back(at + "a win lost money");
            if (after.level != 1 && after.level != 2) faults.push_back(at + "level " + std::to_string(after.level));
            // The coins and the level of a win land together: coins kept without
            // the level would be paid again when the level is replayed.
            if (after.score > before.score && after.level != 2)
                faults.push_back(at + "the win's money " + std::to_string(after.score) + " was kept without its level");
            winsSeen += after.level == 2;
        }
        before = after;
    }
    sl::log::setSink(nullptr);
    std::printf("crash safety: %ld cycles (seed %u), %ld killed while running, %ld journals completed at start, "
                "%ld purchase runs and %ld wins saved, %zu faults\n",
                cycles, seed, killedRunning, journalsCompleted, purchasesSeen, winsSeen, faults.size());
    for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace game
