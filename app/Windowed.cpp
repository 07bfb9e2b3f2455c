#include "app/Windowed.h"

#include <cstdio>

namespace sl::app {

int runWindowed(Options) {
    std::fprintf(stderr, "sightline: this build has no window yet; run with --headless\n");
    return 1;
}

}  // namespace sl::app
