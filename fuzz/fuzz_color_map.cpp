// Colour maps: a player's picture for `sightline --map` goes through the
// check that reads it and counts the legend's pixels before the game starts.
#include "fuzz/FuzzSupport.h"
#include "levelbuild/UserMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const auto path = sl::fuzz::writeInput("map.png", data, size);
    const game::usermap::Check check = game::usermap::check(path.string());
    // A refusal must say why; an accepted map never holds more guards than the level can place.
    if (!check.ok && check.message.empty()) std::abort();
    if (check.ok && (check.guards < 0 || check.guards > game::usermap::kMaxGuards)) std::abort();
    return 0;
}
