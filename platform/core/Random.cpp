/*
 * Draws its numbers from next(), which advances the current engine context's state, so results
 * depend on both the seed and the order of calls. An extra draw anywhere shifts the results that
 * follow it.
 */
#include "platform/core/Random.h"

namespace sl::Random {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and identical on every platform.

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t next() {
    std::uint64_t* gState = randomState().state;
    // The result and t come from the state before it is updated; reordering these steps would
    // change the sequence for a given seed.
    std::uint64_t result = rotl(gState[1] * 5, 7) * 9;
    std::uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = rotl(gState[3], 45);
    return result;
}

}  // namespace

void seed(RandomState& r, std::uint64_t s) {
    r.seed = s;
    std::uint64_t x = s;
    // The generator cannot leave an all-zero state; splitmix gives four different words even from
    // seed 0.
    for (auto& v : r.state) v = splitmix(x);
}

void seed(std::uint64_t s) { seed(randomState(), s); }

std::uint64_t currentSeed() { return randomState().seed; }

int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // 64-bit arithmetic holds the span even from INT_MIN to INT_MAX.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    // Rejection sampling keeps the result uniform.
    std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % span);
    std::uint64_t r;
    // The limit is a multiple of span: for span 10, the last 6 of the 2^64 values are redrawn,
    // leaving each remainder equally likely.
    do r = next(); while (r >= limit);
    return int(std::int64_t(minInclusive) + std::int64_t(r % span));
}

float value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return float(next() >> 40) / float((1u << 24) - 1);
}

float range(float min, float max) { return min + (max - min) * value(); }

}  // namespace sl::Random
