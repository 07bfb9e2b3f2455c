// One game per data folder: a second one, window or headless, is refused with
// a clear message while the first holds the folder, and nothing is written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

struct LockRun {
    int status;
    std::string err;
};

LockRun runOn(const fs::path& data, const std::string& args) {
    const fs::path err = fs::temp_directory_path() / ("sightline-lock-" + std::to_string(::getpid()) + ".txt");
    const std::string cmd = "'" + std::string(SIGHTLINE_BINARY) + "' --headless --data '" + data.string() + "' " + args +
                            " > /dev/null 2> '" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(err);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}

class FolderLock : public ::testing::Test {
protected:
    // The lock a running game holds on its folder.
    void holdAsAnotherGame() {
        held = ::open(data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        if (held >= 0) ::close(held);
    }
    test::TempDir data;
    int held = -1;
};

TEST_F(FolderLock, ASecondGameOnAFolderInUseIsRefusedAndWritesNothing) {
    holdAsAnotherGame();
    const LockRun r = runOn(data.path(), "--frames 2");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("is in use by another game"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(data.path().string()), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(data.path()));
}

TEST_F(FolderLock, TheFolderIsFreeAgainOnceTheOtherGameHasEnded) {
    holdAsAnotherGame();
    ::close(held);
    held = -1;
    const LockRun r = runOn(data.path(), "--frames 2");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace sl
