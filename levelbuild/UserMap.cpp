/*
 * Validates a colour map before play and fits an instantiated level to it. Both check() and
 * prepare() read the picture through LevelGenerator::readMap() and count exact colour matches.
 * prepare() has to run before the generators' start(), which is where they read the `map` path set
 * here.
 */
#include "levelbuild/UserMap.h"

#include <vector>

#include "enemies/NavigationBaker.h"
#include "levelbuild/LevelGenerator.h"
#include "platform/render/Picture.h"
#include "platform/scene/GameObject.h"

namespace game::usermap {

int count(const sl::Picture& picture, const sl::Color& color) {
    int n = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.getPixel(x, y) == color) ++n;
    return n;
}

Check check(const std::string& path) {
    Check out;
    std::string error;
    auto picture = LevelGenerator::readMap(path, error);
    if (!picture) {
        out.message = error;
        return out;
    }
    const int starts = count(*picture, kHeroStart), exits = count(*picture, kExit);
    out.guards = count(*picture, kGuard);
    // The first rule broken gives the message and the later ones are not tested. The guard count
    // is already filled in, even for a refused map.
    if (starts == 0) out.message = path + ": no hero start (a white pixel, 255 255 255) in the map";
    else if (starts > 1) out.message = path + ": " + std::to_string(starts) + " hero starts (white pixels); draw one";
    else if (exits == 0) out.message = path + ": no exit (a green pixel, 0 255 0) in the map";
    else if (out.guards > kMaxGuards)
        out.message = path + ": " + std::to_string(out.guards) + " guards (yellow pixels); at most " +
                      std::to_string(kMaxGuards);
    else out.ok = true;
    return out;
}

void prepare(sl::GameObject& level, const std::string& mapFile) {
    std::vector<LevelGenerator*> generators;
    level.getComponentsInChildren<LevelGenerator>(generators, true);
    for (LevelGenerator* g : generators) g->map = mapFile;
    std::string error;
    auto picture = LevelGenerator::readMap(mapFile, error);
    // An unreadable map counts as 0 guards, which turns off the whole group below.
    const int guards = picture ? count(*picture, kGuard) : 0;
    std::vector<NavigationBaker*> bakers;
    level.getComponentsInChildren<NavigationBaker>(bakers, true);
    if (bakers.empty() || !bakers[0]->AllAgents || bakers[0]->AllAgents->transform().childCount() == 0) return;
    sl::Transform* group = bakers[0]->AllAgents->transform().child(0);
    // With 12 containers and 5 yellow pixels, children 0 to 4 stay as they are and 5 to 11 are
    // switched off.
    for (int k = guards; k < group->childCount(); ++k) group->child(k)->gameObject().setActive(false);
}

}  // namespace game::usermap
