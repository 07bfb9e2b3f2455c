/*
 * Vets a map picture drawn by a player, then fits the instantiated level template to it. check()
 * runs from cheap tests to costly ones, stops at the first refusal and hands over the decoded
 * picture when the map passes. prepare() takes that picture from the shared checkedPicture, or
 * runs check() itself when none is set, and gives it to the generators before it arranges the
 * guards and followers. Row 0 of a picture is its bottom row; messages to the player flip the row
 * so that it counts from the top.
 */
#include "levelbuild/UserMap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "enemies/NavigationBaker.h"
#include "levelbuild/LevelGenerator.h"
#include "levelbuild/Reachability.h"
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
    // The wall, guard and follower colours are left out: pieces() counts walls by rectangle, and
    // guards and followers are objects of the template that prepare() keeps or puts away.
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
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the two sizes at
    // offsets 16 and 20. A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) {
        // PNG stores numbers with the high byte first. The bytes are widened before the shift
        // because a top byte of 0x80 or more, moved up 24 bits, would not fit an int. 00 00 02 01
        // gives 513, one more than kMaxSide.
        return (long long)h[at] << 24 | (long long)h[at + 1] << 16 | (long long)h[at + 2] << 8 | h[at + 3];
    };
    width = be(16);
    height = be(20);
    return true;
}

// Where a pixel is for someone looking at the picture in a paint program.
std::string pixelName(const sl::Picture& p, int x, int y) {
    return "pixel (" + std::to_string(x) + ", " + std::to_string(p.height() - 1 - y) + ") from the top left";
}

// " ...: pixel (x, y) from the top left is R G B at alpha A: only exact,
// fully opaque legend colours count" for the first pixel that looks meant as
// `want` (each channel within 48, or the colour itself not fully opaque);
// empty when none does.
std::string nearMiss(const sl::Picture& p, const int (&want)[3]) {
    // The search goes from the top row down and from left to right, so the pixel reported is the
    // first one in reading order.
    for (int y = p.height() - 1; y >= 0; --y)
        for (int x = 0; x < p.width(); ++x) {
            const sl::Color c = p.getPixel(x, y);
            const int v[4] = {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255)),
                              int(std::lround(c.a * 255))};
            // A fully transparent pixel still carries a colour nobody can see; without this an
            // erased white background would be reported as a hero start.
            if (v[3] == 0) continue;
            bool close = true;
            // Against white, a channel of 207 still counts as close and 206 does not. check() asks
            // only after an exact count of zero, so a hit differs from the legend colour in a
            // channel or in its alpha.
            for (int k = 0; k < 3; ++k) close = close && std::abs(v[k] - want[k]) <= 48;
            if (!close) continue;
            return "; " + pixelName(p, x, y) + " is " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                   std::to_string(v[2]) + " at alpha " + std::to_string(v[3]) +
                   ": only exact, fully opaque legend colours count";
        }
    return "";
}

}  // namespace

std::string title(const std::string& mapFile) {
    std::string name = std::filesystem::path(mapFile).filename().string();
    // The limit counts bytes, not letters: a 30-byte ASCII name keeps 21 bytes and gains three
    // dots, 24 in all. If byte 21 falls inside a character, the cut moves back to that character's
    // first byte and the title comes out slightly shorter.
    if (name.size() > kMaxTitle) {
        // Cut on a character boundary (UTF-8 continuation bytes are 10xxxxxx).
        std::size_t cut = kMaxTitle - 3;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut) + "...";
    }
    return name;
}

int pieces(const sl::Picture& picture) {
    // Walls are counted as merged rectangles because prepare() switches mergeRuns on, so the
    // number matches what the generators are told to build.
    int n = int(LevelGenerator::runsOf(picture, kWall).size());
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (placesPiece(picture.getPixel(x, y))) ++n;
    return n;
}

Check check(const std::string& path) {
    Check out;
    long long width = 0, height = 0;
    // The size is judged before readMap() decodes the picture, so a header that claims 513 pixels
    // on a side is refused at no cost in memory. A side of exactly 512 passes.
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
    const int followers = count(*picture, kFollower);
    // The first test that fails supplies the message. The reachability search comes last, so by
    // then the map has exactly one hero start and at least one exit; more than one exit is
    // allowed.
    if (starts == 0)
        out.message = path + ": no hero start (a white pixel, 255 255 255, fully opaque) in the map" +
                      nearMiss(*picture, {255, 255, 255});
    else if (starts > 1) out.message = path + ": " + std::to_string(starts) + " hero starts (white pixels); draw one";
    else if (exits == 0)
        out.message = path + ": no exit (a green pixel, 0 255 0, fully opaque) in the map" + nearMiss(*picture, {0, 255, 0});
    else if (out.guards > kMaxGuards)
        out.message = path + ": " + std::to_string(out.guards) + " guards (yellow pixels); at most " +
                      std::to_string(kMaxGuards);
    else if (followers > kMaxFollowers)
        out.message = path + ": " + std::to_string(followers) + " followers (0 153 255 pixels); at most " +
                      std::to_string(kMaxFollowers);
    else if (const auto found = reach::problems(*picture); !found.empty())
        out.message = path + ": " + found[0].what + " at " + pixelName(*picture, found[0].x, found[0].y) +
                      " (a path keeps one cell from walls and two from lasers)" +
                      (found.size() > 1 ? "; " + std::to_string(found.size() - 1) + " more problem(s)" : "");
    else out.ok = true;
    // The note is written for a map that passed, so a refused map carries its message alone.
    if (const int specials = count(*picture, LevelGenerator::kGrey); out.ok && specials > 0)
        out.note = path + ": " + std::to_string(specials) +
                   " special-enemy pixel(s) (102 102 102) do nothing in a player's map; special enemies belong to "
                   "the boss arena";
    // The picture is moved out as the last step, since the counts above still read it. A refused
    // map leaves this pointer null, which prepare() tests.
    if (out.ok) out.picture = std::make_shared<const sl::Picture>(std::move(*picture));
    return out;
}

void prepare(sl::GameObject& level, const std::string& mapFile) {
    std::vector<LevelGenerator*> generators;
    level.getComponentsInChildren<LevelGenerator>(generators, true);
    // The shared picture is used without comparing it with mapFile, so whoever sets it must set it
    // for the same file.
    std::shared_ptr<const sl::Picture> checked = checkedPicture;
    if (!checked) {
        const Check again = check(mapFile);
        if (!again.ok) sl::log::error(again.message);
        // A failed check yields a default picture instead of a null pointer, so the code below can
        // read it without a test of its own.
        checked = again.picture ? again.picture : std::make_shared<const sl::Picture>();
    }
    // mergeRuns has to be on here: kMaxPieces was checked against merged walls, and building wall
    // pixels singly could go far beyond it.
    for (LevelGenerator* g : generators) {
        g->map = mapFile;
        g->checkedPicture = checked;
        g->mergeRuns = true;
    }
    const int guards = count(*checked, kGuard);
    std::vector<NavigationBaker*> bakers;
    level.getComponentsInChildren<NavigationBaker>(bakers, true);
    // Without a baker whose AllAgents has children there is nobody to arrange. The generators have
    // been set up by this point, so the level still gets its map.
    if (bakers.empty() || !bakers[0]->AllAgents || bakers[0]->AllAgents->transform().childCount() == 0) return;
    // The guard containers are the children of the first group. With 5 yellow pixels and 12
    // containers, numbers 5 to 11 are switched off; the guards that stay are not moved here.
    sl::Transform* group = bakers[0]->AllAgents->transform().child(0);
    for (int k = guards; k < group->childCount(); ++k) group->child(k)->gameObject().setActive(false);
    // Followers stand on their pixels, in the generator's order (column by
    // column from the left, each bottom-up); the template's others are put away.
    sl::Transform* followers = bakers[0]->AllAgents->transform().find("Followers");
    if (!followers) return;
    // Numbers the next follower to place and afterwards marks where the unused ones begin: two
    // pixels and four followers leave children 2 and 3 to be switched off.
    int placed = 0;
    for (int x = 0; x < checked->width(); ++x)
        for (int y = 0; y < checked->height(); ++y)
            if (checked->getPixel(x, y) == kFollower && placed < followers->childCount())
                followers->child(placed++)->setPosition(LevelGenerator::cellPosition(x, y));
    for (int k = placed; k < followers->childCount(); ++k) followers->child(k)->gameObject().setActive(false);
}

}  // namespace game::usermap
