// sightline: the game. Without options it opens a window; --headless runs
// scripts, dumps and screenshots with no display (see Options.h).
#include <cstdio>
#include <filesystem>

#include "app/Boot.h"
#include "app/Headless.h"
#include "app/NavBake.h"
#include "app/Options.h"
#include "app/Windowed.h"
#include "levelbuild/UserMap.h"
#include "platform/engine/EngineContext.h"

int main(int argc, char** argv) {
    sl::app::Options options;
    std::string error;
    if (!sl::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sightline: %s\n%s", error.c_str(), sl::app::usage());
        // Exit code 2 marks bad options; a map that does not pass its check exits with 1.
        return 2;
    }
    if (options.help) {
        std::fputs(sl::app::usage(), stdout);
        return 0;
    }
    sl::EngineContext engine;
    // Declared after engine, so it is destroyed before the engine it refers to.
    sl::UseEngine use(engine);
    sl::app::registerEverything();
    // Baking returns before the map option is looked at, so a map given along with it has no
    // effect here.
    if (options.bakeNavigation) return sl::app::bakeNavigation(options);
    if (!options.map.empty()) {
        std::error_code ec;
        // Made absolute against the current folder, with "." and ".." folded as text only:
        // "maps/../a" run in /home becomes "/home/a". Problems are reported through ec instead of
        // an exception.
        const std::string file = std::filesystem::absolute(options.map, ec).lexically_normal().string();
        const game::usermap::Check check = game::usermap::check(ec ? options.map : file);
        if (!check.ok) {
            std::fprintf(stderr, "sightline: %s\n", check.message.c_str());
            return 1;
        }
        // Set before either runner starts, and only for a map that passed the check.
        game::usermap::file = file;
    }
    return options.headless ? sl::app::runHeadless(options) : sl::app::runWindowed(options);
}
