// The tool runs without an engine context: its random source starts at seed 1,
// as the game's does, so the synthesised files stay the same.
#include "platform/core/Random.h"

namespace sl {

RandomState& randomState() {
    static RandomState state = [] {
        RandomState s;
        Random::seed(s, 1);
        return s;
    }();
    return state;
}

}  // namespace sl
