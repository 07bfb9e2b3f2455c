// What reaches the terminal: warnings and errors once each by default, every
// line with --verbose; a sink still gets everything.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace sl::log {
namespace {

// Points the terminal at a temporary file and reads back what was written.
class LogTerminal : public ::testing::Test {
protected:
    // The sink is cleared because lines go to a sink instead of the terminal while one is set.
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        setSink(nullptr);
        setTerminal(file_);
    }
    // Verbosity and terminal are shared by the whole process, so both are put back. The terminal
    // is reset before the file is closed, so the log never holds a closed file.
    void TearDown() override {
        setVerbose(false);
        setTerminal(nullptr);
        std::fclose(file_);
    }
    // Reads the file from its start in blocks until fread gives 0. The flush and rewind are needed
    // because a C stream must be flushed or repositioned between writing and reading.
    std::string written() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buf[256];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, file_)) text.append(buf, n);
        return text;
    }
    // Writes one line at each level, in rising order of severity.
    void logAll() {
        debug("WallMapis combining12meshes!");
        info("removed old.tmp left by an interrupted write");
        warning("level 7: no exit");
        error("levels/7.json: bad colour");
    }
    std::FILE* file_ = nullptr;
};

TEST_F(LogTerminal, ShowsOnlyWarningsAndErrorsByDefault) {
    logAll();
    EXPECT_EQ(written(), "warning: level 7: no exit\nerror: levels/7.json: bad colour\n");
}

// Debug and info lines carry no prefix, while warnings and errors do.
TEST_F(LogTerminal, VerboseShowsTheDiagnosticLinesToo) {
    setVerbose(true);
    logAll();
    EXPECT_EQ(written(),
              "WallMapis combining12meshes!\nremoved old.tmp left by an interrupted write\n"
              "warning: level 7: no exit\nerror: levels/7.json: bad colour\n");
}

// Repeats are judged by level and text together: the same words show once as a warning and once as
// an error, and a warning with other words still shows.
TEST_F(LogTerminal, ShowsEachWarningAndErrorOnceButEveryDiagnosticLine) {
    setVerbose(true);
    for (int frame = 0; frame < 3; ++frame) {
        warning("a mesh has no material");
        error("a mesh has no material");
        debug("money");
    }
    warning("another mesh has no material");
    EXPECT_EQ(written(),
              "warning: a mesh has no material\nerror: a mesh has no material\nmoney\nmoney\nmoney\n"
              "warning: another mesh has no material\n");
}

// Verbose is off here, yet the sink gets the debug and info lines, and the repeated warning a
// second time.
TEST_F(LogTerminal, ASinkGetsEveryLineOfEveryLevelAndTheTerminalNone) {
    std::vector<std::pair<Level, std::string>> got;
    setSink([&](Level level, const std::string& m) { got.emplace_back(level, m); });
    logAll();
    warning("level 7: no exit");
    // The sink refers to the local list, so it has to be removed before the test returns.
    setSink(nullptr);
    const std::vector<std::pair<Level, std::string>> expected = {
        {Level::Debug, "WallMapis combining12meshes!"},
        {Level::Info, "removed old.tmp left by an interrupted write"},
        {Level::Warning, "level 7: no exit"},
        {Level::Error, "levels/7.json: bad colour"},
        {Level::Warning, "level 7: no exit"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace sl::log
