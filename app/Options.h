// Command-line options of the `sightline` executable.
//
//   sightline                      the game in a window
//   sightline --headless ...       no window: scripts, dumps, screenshots
//     --script FILE   run a JSON input script (fixed 1/40 s frames, fixed seed)
//     --dump FILE     write state snapshots (JSON) there
//     --frames N      run N frames with no input (after the script, if any)
//     --screenshot FILE  write the last frame as PNG
//   common: --data DIR  --lang CODE  --seed N  --assets DIR  --scene ADDRESS
//           --size WxH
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
    bool help = false;
};

// Parses argv; false with `error` set for an unknown or incomplete option.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usage();

}  // namespace sl::app
