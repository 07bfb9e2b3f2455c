#include "levelbuild/UserMap.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "enemies/NavigationBaker.h"
#include "levelbuild/LevelGenerator.h"
#include "platform/core/Log.h"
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

namespace {

const sl::Color kWall{0, 0, 0, 1};

// The legend colours that place a piece on their pixel.
bool placesPiece(const sl::Color& c) {
    static const sl::Color kPlacing[] = {
        {0, 0, 1, 1},       {0.6f, 0.4f, 0.2f, 1}, {1, 0, 0, 1}, {0, 1, 1, 1},          {0.4f, 0.2f, 0, 1},
        {1, 0.6f, 0, 1},    {0.6f, 0.2f, 0, 1},    {0.6f, 0, 1, 1}, kExit, kHeroStart};
    for (const sl::Color& k : kPlacing)
        if (k == c) return true;
    return false;
}

// Width and height from a PNG's header, read before anything is decoded;
// false when the file does not start as a PNG does.
bool pngSize(const std::string& path, long long& width, long long& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) {
        return (long long)h[at] << 24 | (long long)h[at + 1] << 16 | (long long)h[at + 2] << 8 | h[at + 3];
    };
    width = be(16);
    height = be(20);
    return true;
}

}  // namespace

int pieces(const sl::Picture& picture) {
    int n = int(LevelGenerator::runsOf(picture, kWall).size());
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (placesPiece(picture.getPixel(x, y))) ++n;
    return n;
}

Check check(const std::string& path) {
    Check out;
    long long width = 0, height = 0;
    if (pngSize(path, width, height) && (width > kMaxSide || height > kMaxSide)) {
        out.message = path + ": the map is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels; a map may be at most " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        return out;
    }
    std::string error;
    auto picture = LevelGenerator::readMap(path, error);
    if (!picture) {
        out.message = error;
        return out;
    }
    out.pieces = pieces(*picture);
    if (out.pieces > kMaxPieces) {
        out.message = path + ": the map builds " + std::to_string(out.pieces) + " pieces; at most " +
                      std::to_string(kMaxPieces) +
                      " (a rectangle of wall pixels is one piece, every other legend pixel one)";
        return out;
    }
    const int starts = count(*picture, kHeroStart), exits = count(*picture, kExit);
    out.guards = count(*picture, kGuard);
    if (starts == 0) out.message = path + ": no hero start (a white pixel, 255 255 255) in the map";
    else if (starts > 1) out.message = path + ": " + std::to_string(starts) + " hero starts (white pixels); draw one";
    else if (exits == 0) out.message = path + ": no exit (a green pixel, 0 255 0) in the map";
    else if (out.guards > kMaxGuards)
        out.message = path + ": " + std::to_string(out.guards) + " guards (yellow pixels); at most " +
                      std::to_string(kMaxGuards);
    else out.ok = true;
    if (out.ok) out.picture = std::make_shared<const sl::Picture>(std::move(*picture));
    return out;
}

void prepare(sl::GameObject& level, const std::string& mapFile) {
    std::vector<LevelGenerator*> generators;
    level.getComponentsInChildren<LevelGenerator>(generators, true);
    std::shared_ptr<const sl::Picture> checked = checkedPicture;
    if (!checked) {
        const Check again = check(mapFile);
        if (!again.ok) sl::log::error(again.message);
        checked = again.picture ? again.picture : std::make_shared<const sl::Picture>();
    }
    for (LevelGenerator* g : generators) {
        g->map = mapFile;
        g->checkedPicture = checked;
        g->mergeRuns = true;
    }
    const int guards = count(*checked, kGuard);
    std::vector<NavigationBaker*> bakers;
    level.getComponentsInChildren<NavigationBaker>(bakers, true);
    if (bakers.empty() || !bakers[0]->AllAgents || bakers[0]->AllAgents->transform().childCount() == 0) return;
    sl::Transform* group = bakers[0]->AllAgents->transform().child(0);
    for (int k = guards; k < group->childCount(); ++k) group->child(k)->gameObject().setActive(false);
}

}  // namespace game::usermap
