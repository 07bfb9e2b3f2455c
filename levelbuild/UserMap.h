// A colour map drawn by a player in a paint program, played with
// `sightline --map FILE.png` (the legend is in docs/levels.md).
//
// check() reads the picture before the game starts so a bad file is refused
// with a message naming it and, where a pixel is at fault, the pixel (counted
// from the top left, as paint programs do): a map that cannot be won by the
// authoring tool's rule (levelbuild/Reachability.h), a missing hero start or
// exit with the pixel that looks meant as one; the level loader then instantiates the
// "levels/usermap" template, points its generators at the file and keeps one
// guard per yellow pixel (the template holds kMaxGuards, each patrolling a
// short loop around its container).
//
// A map's size is checked from the PNG header before anything is decoded or
// built: at most kMaxSide pixels each way, and at most kMaxPieces pieces (a
// rectangle of wall pixels is one piece, see LevelGenerator::mergeRuns; every
// other pixel that places a piece is one), so what a map builds stays within a
// few hundred bytes a cell of its area. Both limits are stated in
// docs/levels.md.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace sl {
class GameObject;
class Picture;
}

namespace game::usermap {

inline constexpr const char* kTemplate = "levels/usermap";
inline constexpr int kMaxGuards = 12;
inline constexpr int kMaxSide = 512;
inline constexpr int kMaxPieces = 4000;
inline constexpr sl::Color kHeroStart{1, 1, 1, 1};
inline constexpr sl::Color kExit{0, 1, 0, 1};
inline constexpr sl::Color kGuard{1, 1, 0, 1};
inline constexpr sl::Color kFollower{0, 0.6f, 1, 1};
inline constexpr int kMaxFollowers = 4;

struct Check {
    bool ok = false;
    std::string message;  // "FILE: what is wrong" when not ok
    int guards = 0;
    int pieces = 0;
    // Said once when the map is played anyway ("3 special-enemy pixels ...").
    std::string note;
    // The picture that passed, for the loader (no second read of the file).
    std::shared_ptr<const sl::Picture> picture;
};

// Exact pixel counts of one colour (the generator's table match).
int count(const sl::Picture& picture, const sl::Color& color);
Check check(const std::string& file);

// The file the loader plays instead of the stored level (empty: none), and
// its picture as checked (else the loader reads the file again).
inline std::string file;
inline std::shared_ptr<const sl::Picture> checkedPicture;

// The level title the HUD shows for a map: its file name without the folder
// ("my_level.png"), at most kMaxTitle characters (longer ones end in "...").
inline constexpr std::size_t kMaxTitle = 24;
std::string title(const std::string& mapFile);

// The pieces a map builds (see above).
int pieces(const sl::Picture& picture);

// Points the level's generators at the file, deactivates the guard
// containers beyond the map's yellow pixels, and stands the template's
// followers on the follower pixels (the others deactivated). Called right
// after instantiation.
void prepare(sl::GameObject& level, const std::string& mapFile);

}  // namespace game::usermap
