// The stand-off zone's floor marks stand out on the floor of every level: some
// mark of the zone contrasts with each floor colour (the floor and its checker
// squares, unlit and as the sun lights them, about a third lighter) by at
// least 3 : 1, the contrast asked of interface graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"

namespace game {
namespace {

using nlohmann::json;

// Channels run from 0 to 1 and are sRGB encoded; luminance() undoes the encoding.
struct Rgb {
    double r, g, b;
};

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// it looks. Black gives 0 and white gives 1.
double luminance(const Rgb& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The lighter colour goes on top whichever argument it is, so the order does not matter. Equal
// colours give 1, and black against white gives 1.05 / 0.05 = 21.
double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Does not throw on bad input: a missing file gives a null value and broken JSON a discarded one.
// contains() is false for both, which is why callers ask for "root" first.
json readAsset(const std::string& relative) {
    auto text = sl::Assets::readText(relative);
    return text ? json::parse(*text, nullptr, false) : json();
}

// Colour of the first mesh renderer of an object.
const json* rendererColour(const json& object) {
    // The pointer returned leads into the object passed in, so that JSON must outlive it.
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.value("type", "") == "MeshRenderer" && c.contains("fields") && c["fields"].contains("color"))
            return &c["fields"]["color"];
    return nullptr;
}

// Looks at direct children only and returns the first of that name, again as a pointer into the
// parent.
const json* child(const json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

TEST(StandOffMarks, ContrastWithTheFloorOfEveryLevel) {
    const json zone = readAsset("pieces/standoff.json");
    ASSERT_TRUE(zone.contains("root"));
    std::vector<std::array<double, 4>> marks;
    // Children without a coloured renderer are passed over. The fourth number is the alpha needed
    // for blending below.
    for (const json& m : zone["root"]["children"])
        if (const json* c = rendererColour(m)) marks.push_back({(*c)[0], (*c)[1], (*c)[2], (*c)[3]});
    ASSERT_FALSE(marks.empty());

    int floors = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sl::Assets::root() / "levels")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "levels/" + entry.path().filename().string();
        const json level = readAsset(name);
        if (!level.contains("root")) continue;
        const json* floor = child(level["root"], "Floor");
        const json* checker = child(level["root"], "FloorChecker");
        if (!floor) continue;
        // A floor without a colour is put in as null on purpose: the assertion in the loop then
        // fails with the level's name instead of skipping it.
        std::vector<const json*> colours = {rendererColour(*floor)};
        if (checker && child(*checker, "Tile0")) colours.push_back(rendererColour(*child(*checker, "Tile0")));
        for (const json* c : colours) {
            ASSERT_TRUE(c) << name;
            for (double light : {1.0, 4.0 / 3.0}) {
                // Sunlight scales each channel by 4/3 and is capped at full brightness: 0.6
                // becomes 0.8, and 0.9 would be 1.2 but stays at 1.
                const Rgb ground{std::min(1.0, (*c)[0].get<double>() * light), std::min(1.0, (*c)[1].get<double>() * light),
                                 std::min(1.0, (*c)[2].get<double>() * light)};
                double best = 0;
                for (const auto& m : marks) {
                    const double a = m[3];  // drawn over the floor
                    // What the player sees is the mark blended with the ground, so that mix is
                    // compared. A channel of 1 at alpha 0.5 over ground 0.2 shows as 0.6. The
                    // mark's own colour is not scaled by the light.
                    const Rgb shown{m[0] * a + ground.r * (1 - a), m[1] * a + ground.g * (1 - a), m[2] * a + ground.b * (1 - a)};
                    // One mark that stands out is enough, so the highest contrast counts.
                    best = std::max(best, contrast(shown, ground));
                }
                EXPECT_GE(best, 3.0) << name << " floor " << c->dump() << (light > 1 ? " in the sun" : "");
                // Counts checks rather than levels: a floor adds two, one per light, and a checker
                // two more.
                ++floors;
            }
        }
    }
    // Keeps the test from passing on an empty or wrongly placed levels folder, where the loop
    // would check nothing.
    EXPECT_GT(floors, 100) << "every level's floor was looked at";
}

}  // namespace
}  // namespace game
