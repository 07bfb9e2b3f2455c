/*
 * Draws a fixed set of icons from formulas into one shared texture and hands out sprites by name.
 * The first call to builtinSprite builds the Library: its constructor walks entries(), paints each
 * shape into its own cell and records a sprite with that cell's texture coordinates. Later calls
 * are only map lookups. The sprites point at the texture inside the same Library, so the two must
 * live together.
 */
#include "platform/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace sl::ui {

namespace {
constexpr int kCell = 128;
constexpr int kColumns = 4;
// Four columns by three rows give 12 cells, and entries() fills them all. A thirteenth shape needs
// another row first, or paint() would write past the end of the pixel buffer.
constexpr int kRows = 3;
constexpr int kSamples = 4;  // per axis, for anti-aliased edges

using Rgba = Vec4;
// Colour of a point of the shape (coordinates -1..1, y up), or nothing outside it.
using Shape = std::function<std::optional<Rgba>(Vec2)>;

const Rgba kWhite{1, 1, 1, 1};

// Tests the signed distance to a box with corners of radius r, which must not exceed half the
// shorter side. q is measured from the box shrunk by r. For the "rounded" shape the shrunk half
// size is 0.48: point (0.9, 0) gives 0.42 - 0.5, inside; (0.9, 0.9) gives about 0.59 - 0.5,
// outside.
bool roundBox(Vec2 p, Vec2 lo, Vec2 hi, float r) {
    const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const Vec2 q = glm::abs(p - c) - (half - Vec2(r));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r <= 0;
}

std::optional<Rgba> when(bool inside, Rgba colour = kWhite) {
    if (inside) return colour;
    return std::nullopt;
}

bool speaker(Vec2 p) {
    const bool body = roundBox(p, {-0.78f, -0.26f}, {-0.36f, 0.26f}, 0.06f);
    // The half height grows from 0.26 at the left to about 0.81 at x = 0.12; the cone overlaps the
    // body slightly, so no seam shows.
    const bool cone = p.x >= -0.40f && p.x <= 0.12f && std::abs(p.y) <= 0.26f + (p.x + 0.40f) * 1.05f;
    return body || cone;
}

bool waves(Vec2 p) {
    // Distances are taken from the middle of the cone's wide end, so both arcs are centred on it.
    const Vec2 q = p - Vec2(0.12f, 0.0f);
    const float d = glm::length(q);
    if (q.x <= 0 || std::abs(q.y) > q.x * 1.1f) return false;
    return (d >= 0.30f && d <= 0.42f) || (d >= 0.58f && d <= 0.70f);
}

bool note(Vec2 p) {
    // Dividing by the two radii turns the ellipse into a unit circle.
    const Vec2 h = (p - Vec2(-0.30f, -0.56f)) / Vec2(0.30f, 0.22f);
    const bool head = glm::length(h) <= 1.0f;
    const bool stem = p.x >= -0.06f && p.x <= 0.06f && p.y >= -0.56f && p.y <= 0.80f;
    const float dx = p.x - 0.06f;
    // A slanted band 0.28 high that starts at the top of the stem and drops 0.55 for each unit to
    // the right.
    const bool flag = dx >= 0 && dx <= 0.46f && p.y <= 0.80f - 0.55f * dx && p.y >= 0.52f - 0.55f * dx;
    return head || stem || flag;
}

// A diagonal bar across the picture, with a clear gap each side of it.
bool struckThrough(Vec2 p, bool picture) {
    // Distance from the line y = x; the factor is one over the square root of two. Up to 0.08 is
    // bar, from there to 0.16 is gap, and beyond that the picture shows.
    const float d = std::abs(p.x - p.y) * 0.70710678f;
    if (glm::length(p) > 0.92f) return false;
    if (d <= 0.08f) return true;
    return picture && d > 0.16f;
}

struct Entry {
    const char* name;
    Shape shape;
    float border;  // 9-slice margin in pixels on every side, 0 for none
};

std::vector<Entry> entries() {
    return {
        {"circle", [](Vec2 p) { return when(glm::length(p) <= 0.96f); }, 0},
        {"ring", [](Vec2 p) { float d = glm::length(p); return when(d <= 0.96f && d >= 0.80f); }, 0},
        {"rounded", [](Vec2 p) { return when(roundBox(p, Vec2(-0.98f), Vec2(0.98f), 0.5f)); }, 40},
        {"coin",
         [](Vec2 p) -> std::optional<Rgba> {
             const float d = glm::length(p);
             if (d > 0.96f) return std::nullopt;
             const Rgba rim{0.78f, 0.52f, 0.08f, 1}, face{1.0f, 0.80f, 0.22f, 1}, mark{0.86f, 0.60f, 0.10f, 1};
             // The order of these tests matters: the rim and marks must be settled before the face
             // takes all that is left.
             if (d >= 0.80f) return rim;
             if (d >= 0.62f && d <= 0.70f) return mark;
             if (roundBox(p, {-0.12f, -0.40f}, {0.12f, 0.40f}, 0.1f)) return mark;
             return face;
         },
         0},
        {"crosshair",
         [](Vec2 p) {
             const float d = glm::length(p);
             const Vec2 a = glm::abs(p);
             const bool ring = d >= 0.62f && d <= 0.72f;
             const bool ticks = (a.x < 0.06f && a.y > 0.3f && a.y < 0.96f) || (a.y < 0.06f && a.x > 0.3f && a.x < 0.96f);
             return when(ring || ticks || d < 0.08f);
         },
         0},
        {"arrow",
         [](Vec2 p) {
             const bool shaft = std::abs(p.x) < 0.18f && p.y > -0.92f && p.y < 0.2f;
             // The half width shrinks evenly from 0.62 at y = 0.1 to zero at the tip, y = 0.95.
             const bool head = p.y >= 0.1f && p.y <= 0.95f && std::abs(p.x) < 0.62f * (0.95f - p.y) / 0.85f;
             return when(shaft || head);
         },
         0},
        {"hand",
         [](Vec2 p) {
             const bool finger = roundBox(p, {-0.24f, -0.1f}, {0.08f, 0.94f}, 0.16f);
             const bool palm = roundBox(p, {-0.5f, -0.92f}, {0.5f, 0.08f}, 0.3f);
             bool knuckles = false;
             // Each box is 0.16 wide but starts 0.15 after the last, so neighbours overlap and
             // leave no gap.
             for (float x0 : {0.06f, 0.21f, 0.36f}) knuckles = knuckles || roundBox(p, {x0, -0.3f}, {x0 + 0.16f, 0.3f}, 0.08f);
             const bool thumb = roundBox(p, {-0.76f, -0.48f}, {-0.38f, -0.02f}, 0.16f);
             return when(finger || palm || knuckles || thumb);
         },
         0},
        {"white", [](Vec2) { return when(true); }, 0},
        // The sound and music switches: pictures instead of words, so they need no translation.
        {"speaker", [](Vec2 p) { return when(speaker(p) || waves(p)); }, 0},
        {"speakeroff", [](Vec2 p) { return when(struckThrough(p, speaker(p))); }, 0},
        {"note", [](Vec2 p) { return when(note(p)); }, 0},
        {"noteoff", [](Vec2 p) { return when(struckThrough(p, note(p))); }, 0},
    };
}

// Must not be copied or moved once built: the sprites would keep pointing at the old object's
// texture.
struct Library {
    Texture2D texture;
    std::map<std::string, Sprite> sprites;

    Library() {
        texture.width = kCell * kColumns;
        texture.height = kCell * kRows;
        texture.rgba.assign(size_t(texture.width) * size_t(texture.height) * 4, 0);
        // Transparent texels stay white so filtering at shape edges does not darken them.
        for (size_t i = 0; i < texture.rgba.size(); i += 4) texture.rgba[i] = texture.rgba[i + 1] = texture.rgba[i + 2] = 255;
        auto list = entries();
        for (size_t k = 0; k < list.size(); ++k) {
            // Cells fill row by row: entry 5 lands in column 1, row 1, at pixel (128, 128).
            const int cx = int(k) % kColumns * kCell, cy = int(k) / kColumns * kCell;
            paint(list[k].shape, cx, cy);
            Sprite s;
            s.name = list[k].name;
            s.texture = &texture;
            // Half a texel in, so filtering never reaches the neighbouring cell.
            s.uvMin = {(float(cx) + 0.5f) / float(texture.width), (float(cy) + 0.5f) / float(texture.height)};
            s.uvMax = {(float(cx + kCell) - 0.5f) / float(texture.width), (float(cy + kCell) - 0.5f) / float(texture.height)};
            s.pixelSize = Vec2(float(kCell));
            s.border = Vec4(list[k].border);
            sprites[s.name] = s;
        }
    }

    void paint(const Shape& shape, int cx, int cy) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                Rgba sum{0};
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float px = float(x) + (float(sx) + 0.5f) / kSamples;
                        const float py = float(y) + (float(sy) + 0.5f) / kSamples;
                        // Maps the cell to -1..1 and flips y, since pixel rows run downwards while
                        // shapes have y up.
                        const Vec2 p{px / (kCell * 0.5f) - 1.0f, 1.0f - py / (kCell * 0.5f)};
                        // Colour is weighted by alpha, so samples outside the shape do not darken
                        // the edge. With 4 of 16 samples white, the averages are all 0.25;
                        // dividing by alpha restores white, and alpha is stored as 64.
                        if (auto c = shape(p)) sum += Rgba(Vec3(*c) * c->a, c->a);
                    }
                sum /= float(kSamples * kSamples);
                const size_t at = (size_t(cy + y) * size_t(texture.width) + size_t(cx + x)) * 4;
                // Keeps the transparent white fill and avoids a division by zero below.
                if (sum.a <= 0) continue;
                // Straight (not premultiplied) colour, as the renderer blends with source alpha.
                const Vec3 rgb = Vec3(sum) / sum.a;
                for (int i = 0; i < 3; ++i) texture.rgba[at + size_t(i)] = std::uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
                texture.rgba[at + 3] = std::uint8_t(std::lround(std::clamp(sum.a, 0.0f, 1.0f) * 255));
            }
    }
};

Library& library() {
    static Library lib;
    return lib;
}
}  // namespace

// Returns null for an unknown name. Otherwise the pointer stays good until the program's statics
// are destroyed, as the map is not changed after construction.
const Sprite* builtinSprite(const std::string& name) {
    auto& s = library().sprites;
    auto it = s.find(name);
    return it == s.end() ? nullptr : &it->second;
}

}  // namespace sl::ui
