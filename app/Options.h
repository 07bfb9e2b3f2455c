// Command-line options of the `sightline` executable.
//
//   sightline                      the game in a window
//   sightline --headless ...       no window: scripts, dumps, screenshots
//     --script FILE   run a JSON input script (fixed 1/40 s frames, fixed seed)
//     --dump FILE     write state snapshots (JSON) there
//     --frames N      run N frames with no input (after the script, if any)
//     --screenshot FILE  write the last frame as PNG
//     --stats         print frame figures at the end (times, draw calls, allocations)
//     --overhead      the final screenshot looks straight down on the level (the gallery)
//     --map FILE.png     play a colour map drawn with the legend of docs/levels.md
//     --max-minutes M    every headless run ends within M minutes of game time (20)
//     --bake-navigation  bake every level's navigation mesh beside its template
//     --autoplay      the bot plays (also in the window): --level N to start at
//                     level number N, --max-minutes M of game time (20), --figures
//                     FILE appends the level's difficulty figures as a JSON line
//                     With --script FILE the script's steps run first and the
//                     bot takes over from where they leave the game.
//     --trace         the bot says what it does, twice a second (stderr)
//     --soak          the bot plays every level number from --level N on in one
//                     process and reports resident memory every 20 levels
//                     (--figures FILE: one JSON line per level of the session);
//                     --last N stops it after level number N
//     --record FILE   writes the session's input as a headless script (window,
//                     or with --autoplay); in the window --dump FILE writes the
//                     state the session ended in
//   common: --data DIR  --lang CODE  --seed N  --assets DIR  --scene ADDRESS
//           --size WxH  --ads-fail (the local ads stand-in fails every load)
//           --verbose (diagnostic lines too)  --version  --help
//           --render-scale auto|S  the 3D view at S (0.5 to 1) of the resolution
#pragma once

#include <optional>
#include <string>

namespace sl::app {

struct Options {
    bool headless = false;
    std::string script, dump, screenshot, data, lang, assets, scene;
    std::optional<long> frames;
    std::optional<unsigned long long> seed;
    int width = 540, height = 960;
    bool help = false, version = false;
    bool verbose = false;  // the log's debug and info lines reach the terminal
    bool bakeNavigation = false;
    std::string map;
    bool overhead = false;
    bool adsFail = false;
    bool stats = false;
    bool autoplay = false, soak = false, trace = false;
    std::optional<int> level;
    std::optional<int> last;  // --soak: the last level number to play
    double maxMinutes = 20;
    std::string record, figures;
    // --render-scale: the 3D view's share of the screen's resolution, 0 for
    // "auto" (chosen from the frame times); unset, the window and browser
    // builds choose it and headless runs draw at 1.
    std::optional<float> renderScale;
};

// Parses argv; false with `error` set for an unknown or incomplete option.
// The help text lists every option (app/Help.h).
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

}  // namespace sl::app
