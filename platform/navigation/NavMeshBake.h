// Navigation meshes baked ahead of time and stored beside their level template
// ("levels/7.json" → "levels/7.nav"), so a level loads its mesh instead of
// building it.
//
// A bake holds Detour's own tile data behind a small header with the key of
// the geometry it was built from (the level's navigation sources, rounded to
// a millimetre, and the build settings). A level uses a stored bake only when
// that key matches what it is about to build; otherwise (a user's map, a level
// changed since its bake, a damaged or foreign file) it builds at load.
//
// File layout, little-endian: "SLNAVBAK", u32 format version, u64 geometry
// key, u32 data size, u64 checksum of the data, the data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"

namespace sl::navbake {

inline constexpr std::uint32_t kFormatVersion = 1;

std::uint64_t geometryKey(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

// The bake file that belongs to a template file.
std::filesystem::path bakePathFor(const std::filesystem::path& templateFile);

// Writes atomically; false (reported) when it could not.
bool write(const std::filesystem::path& file, std::uint64_t key, const std::vector<unsigned char>& tileData);

enum class ReadResult { Loaded, Missing, Stale, Damaged };
// Reads the tile data when the file holds a bake for `key`. `message` says why
// not (naming the file) for Stale and Damaged.
ReadResult read(const std::filesystem::path& file, std::uint64_t key, std::vector<unsigned char>& tileData,
                std::string& message);

}  // namespace sl::navbake
