// Named layers (at most 32) and layer masks.
//
// Index 0 is "Default". Further names come from the project's settings
// (assets/settings/physics.json, loaded by PhysicsSettings) or are added on
// first use with a warning, so a template naming a new layer still loads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace sl::Layers {

inline constexpr int kCount = 32;
using Mask = std::uint32_t;
inline constexpr Mask kAll = 0xFFFFFFFFu;

// Index of a layer name, adding it when unknown; -1 when the table is full.
int nameToLayer(const std::string& name);
// Index of a known name, or -1 (never adds).
int find(const std::string& name);
std::string layerToName(int layer);
// Puts `name` at `index` (settings loader).
void define(int index, const std::string& name);
Mask mask(std::initializer_list<const char*> names);
inline Mask bit(int layer) { return layer >= 0 && layer < kCount ? (Mask(1) << layer) : 0; }
// A mask from JSON: a number, or a list of layer names ("Everything" for all).
bool maskFromJson(const nlohmann::json& value, Mask& out, std::string& error);

}  // namespace sl::Layers
