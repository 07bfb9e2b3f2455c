// sightline: the game. Without options it opens a window; --headless runs
// scripts, dumps and screenshots with no display (see Options.h).
#include <cstdio>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    sl::app::Options options;
    std::string error;
    if (!sl::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sightline: %s\n%s", error.c_str(), sl::app::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(sl::app::usage(), stdout);
        return 0;
    }
    return options.headless ? sl::app::runHeadless(options) : sl::app::runWindowed(options);
}
