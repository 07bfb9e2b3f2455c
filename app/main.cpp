// sightline: the game. Without options it opens a window; --headless runs
// scripts, dumps and screenshots with no display (see Options.h).
#include <cstdio>
#include <filesystem>

#include "app/Boot.h"
#include "app/Headless.h"
#include "app/Help.h"
#include "app/NavBake.h"
#include "app/Options.h"
#include "app/Windowed.h"
#if defined(__EMSCRIPTEN__)
#include "app/web/BrowserLoop.h"
#endif
#include "levelbuild/UserMap.h"
#include "platform/core/Log.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Assets.h"
#include "platform/system/AssetRoot.h"

// Returns 2 for options that can't be parsed and 1 when the assets or the map are refused;
// otherwise the chosen run decides. Help and version are answered before the asset check, so they
// work without any assets.
int main(int argc, char** argv) {
    sl::app::Options options;
    std::string error;
    if (!sl::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sightline: %s\n%s", error.c_str(), sl::app::helpFirstLine().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(sl::app::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(sl::app::versionText().c_str(), stdout);
        return 0;
    }
    sl::log::setVerbose(options.verbose);
    // The candidate folders are gathered here only to name them in the message, joined with
    // commas.
    if (options.assets.empty() && sl::Assets::root().empty()) {
        std::string looked;
        for (auto& place : sl::assetroot::candidates(sl::assetroot::programFolder()))
            looked += (looked.empty() ? "" : ", ") + place.lexically_normal().string();
        std::fprintf(stderr, "sightline: no assets beside the program (looked in %s); give them with --assets DIR\n",
                     looked.c_str());
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    // The engine lives on after main returns: the browser runs the frames.
    static sl::EngineContext engine;
    static sl::UseEngine use(engine);
#else
    sl::EngineContext engine;
    // Declared after the engine, so it is destroyed first, while the engine still exists.
    sl::UseEngine use(engine);
#endif
    sl::app::registerEverything();
    // Returns before the map check below, so a map given along with baking is not checked here.
    if (options.bakeNavigation) return sl::app::bakeNavigation(options);
    if (!options.map.empty()) {
        std::error_code ec;
        // Passing ec makes a failure report itself instead of throwing, and the check then gets
        // the path as typed. Started in /games, maps/../a.map becomes /games/a.map.
        const std::string file = std::filesystem::absolute(options.map, ec).lexically_normal().string();
        const game::usermap::Check check = game::usermap::check(ec ? options.map : file);
        if (!check.ok) {
            std::fprintf(stderr, "sightline: %s\n", check.message.c_str());
            return 1;
        }
        if (!check.note.empty()) std::fprintf(stderr, "sightline: %s\n", check.note.c_str());
        // Set only once the check has passed, and before any of the runs below starts.
        game::usermap::file = file;
        game::usermap::checkedPicture = check.picture;
    }
#if defined(__EMSCRIPTEN__)
    if (!options.headless) return sl::app::runBrowser(options);
#endif
    return options.headless ? sl::app::runHeadless(options) : sl::app::runWindowed(options);
}
