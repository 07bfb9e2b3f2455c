// The one file reader: only regular files, a size cap, a nesting cap, and
// errors that name the file; and the readers built on it report the same way.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/Template.h"
#include "platform/storage/Files.h"
#include "support/Runner.h"
#include "support/TempDir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Puts files of the wrong kind, size or depth into a temporary folder and checks that the readers
// refuse them with an error naming the file. The write helper makes the files and nested the runs
// of brackets. The last two tests go through a template load and a whole scenario run, to show
// that the nesting cap and its message hold there too.
class FileReader : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir.path() / name;
        // Binary mode keeps the byte count exact for the size tests, and the unnamed stream is
        // closed before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A depth of 3 gives [[[]]], which is valid JSON, so only the cap can refuse it.
    static std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
    test::TempDir dir;
};

TEST_F(FileReader, ReadsARegularFileWhole) {
    std::string error;
    auto text = files::readWhole(write("a.json", "{\"x\": 1}"), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, "{\"x\": 1}");
}

TEST_F(FileReader, RefusesWhatIsNotARegularFileWithoutBlocking) {
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.json");
    for (const char* name : {"pipe.json", "folder.json"}) {
        std::string error;
        EXPECT_FALSE(files::readWhole(dir.path() / name, &error)) << name;
        EXPECT_NE(error.find(std::string(name) + ": is not a regular file"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(files::readWhole(dir.path() / "missing.json", &error));
    EXPECT_NE(error.find("missing.json: does not exist"), std::string::npos) << error;
}

TEST_F(FileReader, RefusesAFileOverTheCap) {
    fs::path big = write("big.json", std::string(files::kMaxFileBytes + 1, ' '));
    std::string error;
    EXPECT_FALSE(files::readWhole(big, &error));
    EXPECT_NE(error.find("big.json: is too large"), std::string::npos) << error;
    // Exactly kMaxFileBytes is still accepted; the file above was one byte longer.
    EXPECT_TRUE(files::readWhole(write("edge.json", std::string(files::kMaxFileBytes, ' ')), &error)) << error;
}

TEST_F(FileReader, RefusesDeepNestingAndNamesTheFile) {
    std::string error;
    EXPECT_FALSE(files::readJson(write("deep.json", nested(100000)), error));
    EXPECT_NE(error.find("deep.json: nested deeper than"), std::string::npos) << error;
    // The cap is inclusive: a depth of exactly kMaxJsonDepth parses.
    EXPECT_TRUE(files::parseJson(nested(files::kMaxJsonDepth), "ok.json", error)) << error;
    // Brackets inside strings do not count.
    EXPECT_TRUE(files::parseJson("[\"" + std::string(1000, '[') + "\"]", "s.json", error)) << error;
    // This variant takes no error string, so the discarded value is the only sign of failure.
    EXPECT_TRUE(files::parseOrDiscarded(nested(100000)).is_discarded());
}

TEST_F(FileReader, ADeeplyNestedTemplateIsReportedWithItsFile) {
    // A brace directly inside a brace is not valid JSON either, so the depth must be reported
    // ahead of the syntax error.
    fs::path deep = write("deep_template.json", "{\"root\": " + std::string(100000, '{') + std::string(100000, '}') + "}");
    std::vector<std::string> errors;
    EXPECT_FALSE(Template::fromFile(deep.string(), errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("deep_template.json: nested deeper than"), std::string::npos) << errors[0];
}

TEST_F(FileReader, ADeeplyNestedScriptStopsTheRunWithStatusTwo) {
    fs::path deep = write("deep_script.json", "{\"steps\": [" + nested(100000) + "]}");
    test::RunResult r = test::runScenario(deep.string());
    // Checking the status as well catches a run that prints the error and then carries on.
    EXPECT_EQ(r.status, 2) << r.stderrText;
    EXPECT_NE(r.stderrText.find("deep_script.json: nested deeper than"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace sl
