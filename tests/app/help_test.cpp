// `sightline --help` lists every option the parser takes, one a line, in the
// order of the README's option list; `--version` names the version; a wrong
// command line is answered with the help's first line and status 2; the
// game's diagnostic lines reach the terminal with --verbose only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include "app/Help.h"
#include "app/Options.h"

namespace sl::app {
namespace {

namespace fs = std::filesystem;

// The option names ("--seed") of the help's lines after the first.
std::vector<std::string> helpOptions() {
    std::vector<std::string> names;
    std::istringstream lines(helpText().substr(helpFirstLine().size()));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        names.push_back(name);
    }
    return names;
}

TEST(Help, EveryLineIsOneOptionTheParserTakes) {
    std::vector<std::string> names = helpOptions();
    ASSERT_GT(names.size(), 20u);
    std::istringstream lines(helpText().substr(helpFirstLine().size()));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        EXPECT_EQ(name.rfind("--", 0), 0u) << "not an option line: " << line;
        // A value word is upper case (FILE, N, WxH, FILE.png); the text follows.
        const bool takesValue = !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
        std::vector<const char*> args = {"sightline", name.c_str()};
        if (takesValue) args.push_back(value == "WxH" ? "100x100" : "1");
        Options o;
        std::string error;
        parseOptions(int(args.size()), const_cast<char**>(args.data()), o, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << line;
        EXPECT_EQ(error.find("needs a value"), std::string::npos) << line;
    }
}

// Every option the parser compares against has its help line (a new option
// without one would be missing from --help, the README and the manual page).
TEST(Help, NamesEveryOptionTheParserKnows) {
    std::ifstream in(fs::path(SIGHTLINE_TEST_DIR) / ".." / "app" / "Options.cpp");
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> listed = helpOptions();
    const std::regex compared(R"re(a == "(--[a-z-]+)")re");
    int found = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), compared); it != std::sregex_iterator(); ++it) {
        ++found;
        const std::string name = (*it)[1];
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name << " has no help line";
    }
    EXPECT_GT(found, 20) << "app/Options.cpp no longer compares options as a == \"--name\"";
}

// The names in the README's "Options" section, in order.
std::vector<std::string> readmeOptions() {
    std::ifstream in(fs::path(SIGHTLINE_TEST_DIR) / ".." / "README.md");
    std::vector<std::string> names;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inside = line == "## Options";
        else if (inside && line.rfind("    --", 0) == 0) names.push_back(line.substr(4, line.find(' ', 4) - 4));
    }
    return names;
}

TEST(Help, ListsTheOptionsInTheReadmesOrder) { EXPECT_EQ(helpOptions(), readmeOptions()); }

TEST(Help, TheVersionNamesTheProgram) { EXPECT_EQ(versionText().rfind("sightline ", 0), 0u); }

struct ProgramAnswer {
    int status;
    std::string out, err;
};

ProgramAnswer askProgram(const std::string& args) {
    const fs::path base = fs::temp_directory_path() / ("sightline-help-" + std::to_string(::getpid()));
    const std::string cmd = "'" + std::string(SIGHTLINE_BINARY) + "' " + args + " > '" + base.string() + ".out' 2> '" +
                            base.string() + ".err'";
    const int rc = std::system(cmd.c_str());
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        fs::remove(p);
        return ss.str();
    };
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(base.string() + ".out"), slurp(base.string() + ".err")};
}

TEST(HelpProgram, PrintsTheHelpAndTheVersion) {
    const ProgramAnswer help = askProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, helpText());
    const ProgramAnswer version = askProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, versionText());
}

TEST(HelpProgram, AnUnknownOptionGetsTheFirstLineAndStatusTwo) {
    const ProgramAnswer a = askProgram("--headless --fly");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "sightline: unknown option '--fly'\n" + helpFirstLine());
}

TEST(HelpProgram, DiagnosticLinesReachTheTerminalOnlyWhenVerbose) {
    // Level 0 has its pieces merged and its coins placed within 20 frames.
    const ProgramAnswer quiet = askProgram("--headless --frames 20");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err.find("meshes!"), std::string::npos) << quiet.err;
    const ProgramAnswer verbose = askProgram("--headless --frames 20 --verbose");
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("is combining"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("money\n"), std::string::npos) << verbose.err;
}

}  // namespace
}  // namespace sl::app
