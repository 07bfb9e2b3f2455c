// Where the game's assets are when the command line does not say (--assets).
//
// The program finds them relative to itself, never through a path fixed when
// it was built, so a build folder or an installed game may be moved:
//   <program folder>/assets                     the build (a copy made by every build)
//   <program folder>/SIGHTLINE_INSTALLED_ASSETS  an installed game (games/sightline
//                                               finds ../share/games/sightline/assets)
// A folder counts when it holds addresses.json. A build for a platform whose
// assets are packed into the program (the web) answers with its packed path
// from defaultAssetRoot() instead.
#pragma once

#include <filesystem>
#include <vector>

namespace sl::assetroot {

// Folder of the running program (/proc/self/exe), or empty when the system
// does not tell.
std::filesystem::path programFolder();

// The places looked at beside a program in `folder`, in order.
std::vector<std::filesystem::path> candidates(const std::filesystem::path& folder);

// The first of candidates(folder) that holds addresses.json, normalised;
// empty when none does.
std::filesystem::path findBeside(const std::filesystem::path& folder);

// The asset folder of this program: findBeside(programFolder()); empty when
// there is none (the caller reports it and names --assets).
std::filesystem::path defaultAssetRoot();

}  // namespace sl::assetroot
