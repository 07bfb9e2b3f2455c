// Files a run writes for its caller: a run whose --record, --figures or --dump
// cannot be written to the end fails with exit status 1 and names the file,
// even when the level itself was won.
#include <gtest/gtest.h>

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

struct OutputCase {
    const char* name;
    const char* option;       // --record, --figures, --dump
    const char* destination;  // "{dir}" stands for a fresh folder
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

const OutputCase kOutputCases[] = {
    {"RecordOnAFullDisk", "--record", "/dev/full"},
    {"RecordIntoAMissingFolder", "--record", "{dir}/missing/session.json"},
    {"RecordOverAFolder", "--record", "{dir}"},
    {"FiguresOnAFullDisk", "--figures", "/dev/full"},
    {"FiguresIntoAMissingFolder", "--figures", "{dir}/missing/figures.jsonl"},
    {"DumpOnAFullDisk", "--dump", "/dev/full"},
};

class OutputFiles : public ::testing::TestWithParam<OutputCase> {
protected:
    test::TempDir dir;
};

TEST_P(OutputFiles, AWriteThatFailsFailsTheRunAndNamesTheFile) {
    const OutputCase& c = GetParam();
    if (std::string(c.destination) == "/dev/full" && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::string destination = c.destination;
    if (auto at = destination.find("{dir}"); at != std::string::npos) destination.replace(at, 5, dir.path().string());
    const fs::path err = dir.path() / "stderr.txt";
    const std::string cmd = "'" + std::string(SIGHTLINE_BINARY) + "' --headless --autoplay --level 0 " + c.option + " '" +
                            destination + "' > /dev/null 2> '" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1) << text.str();
    EXPECT_NE(text.str().find(destination), std::string::npos) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Unwritable, OutputFiles, ::testing::ValuesIn(kOutputCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sl
