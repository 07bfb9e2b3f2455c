// Every component class the sources define with SL_REGISTER is known by name
// after the start-up registration (registerEverything), so a class added
// without its line in registerEngineServices / registerGameComponents fails
// here rather than in the first template that names it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/scene/Registry.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

TEST(Registration, EveryRegisteredClassOfTheSourcesIsKnownByName) {
    const fs::path root = fs::path(SIGHTLINE_TEST_DIR).parent_path();
    const std::regex plain(R"(SL_REGISTER\((\w+)\))"), named(R"(SL_REGISTER_AS\(\w+,\s*\"([^\"]+)\"\))");
    int seen = 0;
    for (const char* dir : {"platform", "app", "flow", "player", "enemies", "combat", "progression", "localisation",
                            "levelbuild", "ads"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const std::regex* re : {&plain, &named})
                for (std::sregex_iterator it(source.begin(), source.end(), *re), end; it != end; ++it) {
                    if ((*it)[1] == "Type") continue;  // the macro's own definition
                    ++seen;
                    EXPECT_NE(Registry::get().find((*it)[1]), nullptr)
                        << (*it)[1] << " (" << entry.path().filename().string()
                        << ") is not registered: add it to registerEngineServices or registerGameComponents";
                }
        }
    }
    EXPECT_GT(seen, 0) << "no SL_REGISTER found under " << root;
}

}  // namespace
}  // namespace sl
