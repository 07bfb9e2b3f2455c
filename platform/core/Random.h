// The game's one random source. Seeded once at start-up (--seed N, or a fixed
// seed in headless script runs) so a replay gives the same result everywhere.
// The distributions are our own, not the standard library's, whose results
// differ between implementations.
#pragma once

#include <cstdint>

namespace sl {
// The generator's state; it lives in the engine context (EngineContext), which
// starts it at seed 1.
struct RandomState {
    std::uint64_t state[4] = {};
    std::uint64_t seed = 0;
};
RandomState& randomState();  // the current engine context's
}  // namespace sl

namespace sl::Random {

void seed(std::uint64_t seed);
void seed(RandomState& state, std::uint64_t seed);
std::uint64_t currentSeed();
// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
int range(int minInclusive, int maxExclusive);
// Uniform float in [min, max], both ends included.
float range(float min, float max);
// Uniform float in [0, 1].
float value();

}  // namespace sl::Random
