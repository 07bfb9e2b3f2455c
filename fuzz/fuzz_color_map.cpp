// Colour maps: a player's picture for `sightline --map` goes through the
// check that reads it, measures it against the limits, counts the legend's
// pixels and walks it for reachability before the game starts.
//
// An input that starts as a PNG is the file itself. Any other input draws a
// map of any size within the limit: two bytes each for the width and the
// height (1..kMaxSide + 8, so some are just over the limit), then runs of
// (count, legend colour) bytes filled in column by column. Mostly legend
// colours, so the reachability walk, the wall rectangles and the piece count
// see real maps of every size; the fuzzer runs with a memory ceiling
// (-rss_limit_mb in tools/fuzz.sh), so a map that would cost more fails.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "levelbuild/LevelGenerator.h"
#include "levelbuild/Reachability.h"
#include "levelbuild/UserMap.h"
#include "platform/render/Picture.h"

namespace {

const std::uint8_t kLegend[][4] = {
    {0, 0, 0, 255},     {0, 0, 255, 255},   {153, 102, 51, 255}, {255, 0, 0, 255},   {0, 255, 255, 255},
    {102, 51, 0, 255},  {255, 153, 0, 255}, {153, 51, 0, 255},   {153, 0, 255, 255}, {0, 153, 255, 255},
    {0, 255, 0, 255},   {255, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}, {102, 102, 102, 255},
    {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},        {255, 255, 255, 128}, {0, 250, 0, 255}};
constexpr int kColours = int(sizeof kLegend / sizeof kLegend[0]);

// A map drawn from the input's bytes, written as a PNG; false when too short.
bool drawMap(const std::uint8_t* data, size_t size, const std::filesystem::path& file) {
    if (size < 4) return false;
    const int side = game::usermap::kMaxSide + 8;
    const int w = 1 + (data[0] << 8 | data[1]) % side, h = 1 + (data[2] << 8 | data[3]) % side;
    std::vector<std::uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    size_t cell = 0, total = size_t(w) * size_t(h);
    for (size_t k = 4; k + 1 < size && cell < total; k += 2) {
        const size_t run = 1 + size_t(data[k]) * (data[k] > 200 ? 64 : 1);
        const std::uint8_t* c = kLegend[data[k + 1] % kColours];
        for (size_t n = 0; n < run && cell < total; ++n, ++cell) {
            const size_t x = cell / size_t(h), y = cell % size_t(h);  // column by column, bottom-up
            std::memcpy(&rgba[((size_t(h) - 1 - y) * size_t(w) + x) * 4], c, 4);
        }
    }
    return sl::writePng(file.string(), w, h, rgba.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    std::filesystem::path path;
    if (size >= 4 && std::memcmp(data, kPng, 4) == 0) {
        path = sl::fuzz::writeInput("map.png", data, size);
    } else {
        path = sl::fuzz::scratch() / "drawn.png";
        if (!drawMap(data, size, path)) return 0;
    }
    const game::usermap::Check check = game::usermap::check(path.string());
    // A refusal must say why; an accepted map never holds more guards than the
    // level can place, nor more pieces than the limit, and can be won.
    if (!check.ok && check.message.empty()) std::abort();
    if (!check.ok) return 0;
    if (check.guards < 0 || check.guards > game::usermap::kMaxGuards) std::abort();
    if (!check.picture || check.pieces > game::usermap::kMaxPieces) std::abort();
    const sl::Picture& p = *check.picture;
    if (p.width() > game::usermap::kMaxSide || p.height() > game::usermap::kMaxSide) std::abort();
    if (!game::reach::problems(p).empty()) std::abort();
    // The wall rectangles cover every wall pixel once and nothing else.
    std::vector<std::uint8_t> covered(size_t(p.width()) * size_t(p.height()), 0);
    const sl::Color wall{0, 0, 0, 1};
    for (const auto& r : game::LevelGenerator::runsOf(p, wall))
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y) {
                std::uint8_t& c = covered[size_t(y) * size_t(p.width()) + size_t(x)];
                if (c || !(p.getPixel(x, y) == wall)) std::abort();
                c = 1;
            }
    for (int x = 0; x < p.width(); ++x)
        for (int y = 0; y < p.height(); ++y)
            if ((p.getPixel(x, y) == wall) != bool(covered[size_t(y) * size_t(p.width()) + size_t(x)])) std::abort();
    return 0;
}
