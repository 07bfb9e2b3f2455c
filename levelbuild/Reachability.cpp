/*
 * Judges a map on grids with one byte per pixel. The first pass marks solid cells and finds the
 * hero and exit, the second widens the solids into the cells his centre may not enter, and a
 * breadth-first walk from his start marks what he reaches. The last pass holds the exit, guards,
 * followers and coins against those grids, so the passes must keep this order.
 */
#include "levelbuild/Reachability.h"

#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/render/Picture.h"

namespace game::reach {

namespace {

struct Rgb {
    int r, g, b;
};
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

constexpr Rgb kWall{0, 0, 0}, kCover{0, 0, 255}, kCrate{153, 102, 51}, kLaser{255, 0, 0}, kDoor{102, 51, 0},
    kButton{255, 153, 0}, kBarrel{153, 51, 0}, kSpinner{153, 0, 255}, kFollower{0, 153, 255}, kExit{0, 255, 0},
    kHero{255, 255, 255}, kMoney{255, 0, 255}, kGuard{255, 255, 0};

// The cells a prop keeps out of the hero's way, around its pixel: x from, x to, y from, y to.
struct Block {
    int x0, x1, y0, y1;
};
const std::vector<Block>* blocksOf(Rgb c) {
    // Offsets are inclusive and relative to the prop's pixel. A door's wings leave -2..2 open
    // along x; once the solids are widened by one cell, -1..1 remains walkable.
    static const std::vector<Block> small{{-1, 1, -1, 1}}, door{{-9, -3, -1, 1}, {3, 9, -1, 1}},
        button{{-5, -3, 4, 14}, {3, 7, 4, 14}, {-5, 7, 13, 14}};
    if (c == kBarrel || c == kSpinner) return &small;
    if (c == kDoor) return &door;
    if (c == kButton) return &button;
    return nullptr;
}

// The legend colour of an opaque pixel (anything else reads as floor).
bool legend(const sl::Picture& p, int x, int y, Rgb& out) {
    const sl::Color c = p.getPixel(x, y);
    if (c.a != 1.0f) return false;
    // Rounding back to 8-bit values lets the colours be compared exactly as integers, so 0.4
    // becomes 102.
    out = {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
    return true;
}

// Out of line: GCC 12 misreads the string copy when it is inlined.
[[gnu::noinline]] void report(std::vector<Problem>& out, const char* what, int x, int y) {
    Problem p;
    p.what = what;
    p.x = x;
    p.y = y;
    out.push_back(std::move(p));
}

}  // namespace

std::vector<Problem> problems(const sl::Picture& picture) {
    const int w = picture.width(), h = picture.height();
    std::vector<Problem> out;
    if (w == 0 || h == 0) return out;
    auto at = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    std::vector<std::uint8_t> hard(size_t(w) * size_t(h), 0), blocked(size_t(w) * size_t(h), 0);
    std::vector<std::uint8_t> laser(size_t(w) * size_t(h), 0);
    int heroX = -1, heroY = -1, exitX = -1, exitY = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Rgb c;
            if (!legend(picture, x, y, c)) continue;
            if (c == kWall || c == kCover || c == kCrate || c == kLaser) hard[at(x, y)] = 1;
            if (c == kLaser) laser[at(x, y)] = 1;
            // Props have no clearance of their own here: their cells become solid like a wall's
            // and get the same margin in the next pass. Parts beyond the picture are cut off.
            if (const auto* blocks = blocksOf(c))
                for (const Block& b : *blocks)
                    for (int i = b.x0; i <= b.x1; ++i)
                        for (int j = b.y0; j <= b.y1; ++j)
                            if (inside(x + i, y + j)) hard[at(x + i, y + j)] = 1;
            // With several hero or exit pixels the first one in column order counts; -1 means none
            // was found.
            if (c == kHero && heroX < 0) heroX = x, heroY = y;
            if (c == kExit && exitX < 0) exitX = x, exitY = y;
        }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!hard[at(x, y)]) continue;
            // The margin is a square, corners included. It is written to a separate grid because
            // widening hard in place would let the new cells spread again.
            const int r = laser[at(x, y)] ? 2 : 1;
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    if (inside(x + dx, y + dy)) blocked[at(x + dx, y + dy)] = 1;
        }
    std::vector<std::uint8_t> seen(size_t(w) * size_t(h), 0);
    // Without a hero, or with a blocked start, seen stays empty. Guards and followers then count
    // as unreached, while the exit is reported only if a hero exists.
    if (heroX >= 0) {
        if (blocked[at(heroX, heroY)]) {
            report(out, "the hero starts in a wall (a cell from a wall, two from a laser)", heroX, heroY);
        } else {
            std::deque<std::pair<int, int>> todo{{heroX, heroY}};
            // Cells are marked when queued, not when taken out, so each enters the queue at most
            // once.
            seen[at(heroX, heroY)] = 1;
            while (!todo.empty()) {
                auto [x, y] = todo.front();
                todo.pop_front();
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next)
                    if (inside(n[0], n[1]) && !seen[at(n[0], n[1])] && !blocked[at(n[0], n[1])]) {
                        seen[at(n[0], n[1])] = 1;
                        todo.push_back({n[0], n[1]});
                    }
            }
        }
    }
    // A pixel with solid cells (or the picture's edge) on all four sides.
    auto walledIn = [&](int x, int y) {
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next)
            if (inside(n[0], n[1]) && !hard[at(n[0], n[1])]) return false;
        return true;
    };
    // Looks for a reached cell in a square around the pixel, since a figure beside a wall stands
    // in the margin the hero's centre cannot enter.
    auto near = [&](int x, int y, int r) {
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy)
                if (inside(x + dx, y + dy) && seen[at(x + dx, y + dy)]) return true;
        return false;
    };
    // The exit gets no such leeway: its own cell must be reached, so one directly beside a wall
    // fails.
    if (exitX >= 0 && heroX >= 0 && !seen[at(exitX, exitY)])
        report(out, "the exit cannot be reached from the hero's start", exitX, exitY);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Rgb c;
            if (!legend(picture, x, y, c)) continue;
            if (c == kGuard) {
                // Guard and coin colours are not solid themselves, so a hard cell here means that
                // a nearby prop's block covers the pixel.
                if (hard[at(x, y)] || walledIn(x, y)) report(out, "a guard is drawn inside a wall", x, y);
                else if (!near(x, y, 3)) report(out, "a guard cannot be reached", x, y);
            } else if (c == kFollower) {
                if (!near(x, y, 1)) report(out, "a follower cannot be reached", x, y);
            } else if (c == kMoney && hard[at(x, y)]) {
                report(out, "a coin lies in a wall", x, y);
            }
        }
    return out;
}

}  // namespace game::reach
