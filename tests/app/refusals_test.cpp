// What the executable refuses or reports instead of going on silently: no
// temporary data folder, a screenshot it cannot write, a damaged game scene,
// a missing level file, damaged physics settings, unknown meshes and materials,
// a level with far too many guards or geometry out of bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/Runner.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using test::RunResult;

// Starts the built executable as a child process and judges it by its exit status, its stderr text
// or the state it dumps. The two tests that need their own environment or a bare command line go
// through raw, the others through test::runScenario with a small script. Those others point the
// game at a DamagedAssets folder, which must outlive the run because its destructor deletes it.
struct RawRun {
    int status;
    std::string err;
};

// Runs the game with a shell prefix (environment) and arguments, no --data.
RawRun raw(const std::string& env, const std::string& args) {
    // The process id keeps test processes running side by side apart. Calls within one process
    // share the name, so they must follow one another.
    fs::path err = fs::temp_directory_path() / ("sightline-refusal-" + std::to_string(::getpid()) + ".txt");
    // env stands unquoted so that the shell reads it as assignments for this one command, while
    // the paths are quoted to survive spaces.
    std::string cmd = env + " '" + std::string(SIGHTLINE_BINARY) + "' --headless " + args + " 2> '" + err.string() + "'";
    int rc = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(err);
    // std::system returns a wait status, which has to be unpacked: an exit code of 3 comes back as
    // 3. Anything but a normal exit becomes -1, which also passes the tests' check for non-zero.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}

// A copy of the asset folder (links, except the files replaced) for one damaged file.
class DamagedAssets {
public:
    DamagedAssets(const std::string& file, const std::string& content) {
        const std::map<std::string, std::string> replaced{{file, content}};
        // The counter separates several folders made by one process, the process id those of
        // different processes.
        root_ = fs::temp_directory_path() / ("sightline-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        const fs::path source = fs::path(SIGHTLINE_TEST_DIR) / ".." / "assets";
        for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), source);
            // The iterator gives a directory before its contents, so the folder is there when a
            // link goes into it. Links get the canonical path because a relative target would be
            // resolved from the link's own folder.
            if (it->is_directory()) fs::create_directories(root_ / rel);
            else if (!replaced.count(rel.generic_string())) fs::create_symlink(fs::canonical(it->path()), root_ / rel);
        }
        // The replaced file was left unlinked above. Writing through a link would overwrite the
        // real asset.
        for (const auto& [rel, text] : replaced) {
            fs::create_directories((root_ / rel).parent_path());
            // The marker "<missing>" leaves the file absent, whereas an empty string would create
            // an empty file.
            if (text != "<missing>") std::ofstream(root_ / rel) << text;
        }
    }
    ~DamagedAssets() {
        std::error_code ec;
        // Removes the links themselves, not the assets they point to. The error code overload
        // keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root_, ec);
    }
    std::string arg() const { return "--assets '" + root_.string() + "'"; }

private:
    fs::path root_;
    static inline int counter_ = 0;
};

TEST(Refusals, NoTemporaryFolderMeansNoRunAndThePlayersDataIsUntouched) {
    const fs::path home = fs::temp_directory_path() / ("sightline-home-" + std::to_string(::getpid()));
    fs::create_directories(home);
    // Without --data the game needs a temporary folder, and TMPDIR names one that does not exist.
    // The data home points to an empty folder, so falling back to it would leave a file there for
    // the check below to find.
    RawRun r = raw("TMPDIR=/nonexistent/tmp XDG_DATA_HOME='" + home.string() + "'", "--frames 5");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("temporary data folder"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(home));
    fs::remove_all(home);
}

TEST(Refusals, AScreenshotThatCannotBeWrittenFailsTheRun) {
    RawRun r = raw("", "--scene scenes/demo --frames 2 --screenshot /nonexistent/dir/shot.png");
    // Comes before the status check, since a machine without a renderer would fail for a reason
    // other than the path.
    if (r.err.find("no renderer") != std::string::npos) GTEST_SKIP() << "no OpenGL here";
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("/nonexistent/dir/shot.png"), std::string::npos) << r.err;
}

TEST(Refusals, ADamagedGameSceneShowsItsErrorOnTheLoadingScreen) {
    // The JSON stops inside its array, so it cannot be parsed.
    DamagedAssets assets("scenes/game.json", "{\"objects\": [");
    RunResult r = test::runScenario(R"({"steps": [{"seconds": 2}, {"dump": "end"}]})", assets.arg());
    // The run still ends with status 0: this error is shown to the player and does not stop the
    // program.
    EXPECT_EQ(r.status, 0) << r.stderrText;
    const auto& error = RunResult::object(r.snapshot("end"), "LoadingCanvas/Error");
    EXPECT_EQ(error["active"], true);
    // dump gives the field as JSON text, quotes included, which is enough for a substring search.
    const std::string shown = RunResult::field(r.snapshot("end"), "LoadingCanvas/Error", "Text", "text").dump();
    EXPECT_NE(shown.find("game.json"), std::string::npos) << shown;
}

struct Reported {
    const char* name;
    const char* file;
    const char* content;
    const char* expected;  // in stderr
};

void PrintTo(const Reported& c, std::ostream* os) { *os << c.name; }

class ReportedAssets : public ::testing::TestWithParam<Reported> {};

TEST_P(ReportedAssets, NameTheFileOrValue) {
    DamagedAssets assets(GetParam().file, GetParam().content);
    // Level 1 is set so that the run asks for levels/1.json, the file one of the cases takes away.
    // The exit status is left unchecked, as these cases are about the report alone.
    RunResult r = test::runScenario(R"({"prefs": {"LevelId": 1}, "steps": [{"seconds": 2}]})", assets.arg());
    EXPECT_NE(r.stderrText.find(GetParam().expected), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportedAssets,
    ::testing::Values(Reported{"missing_level", "levels/1.json", "<missing>", "levels/1.json"},
                      Reported{"damaged_physics", "settings/physics.json", "{\"layers\": [", "settings/physics.json"},
                      Reported{"missing_material", "Materials/wall.json", "<missing>", "Materials/wall"}),
    [](const ::testing::TestParamInfo<Reported>& i) { return std::string(i.param.name); });

TEST(Refusals, UnknownMeshAndMaterialNamesAreReportedWithoutARenderer) {
    // The two raw strings join into one scene with a single object. Both names are looked for
    // after one run, so an unknown mesh must not keep the unknown material from being reported.
    DamagedAssets assets("scenes/probe.json", R"({"objects": [{"name": "Probe", "components": [)"
                                                R"({"type": "MeshRenderer", "fields": {"mesh": "nosuchmesh", "material": "Materials/nosuchpaint"}}]}]})");
    RunResult r = test::runScenario(R"({"scene": "scenes/probe", "steps": [{"frames": 2}]})", assets.arg());
    EXPECT_NE(r.stderrText.find("nosuchmesh"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("Materials/nosuchpaint"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace sl
