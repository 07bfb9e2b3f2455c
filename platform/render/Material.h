// How a surface is shaded: a shader name, the colour property "_Color" and an
// optional texture. Materials are shared: the walls of a level all point at
// one material, so setting its "_Color" recolours every one of them at once.
//
// Loaded by resource path from the asset folder: "Materials/redtext" reads
// assets/Materials/redtext.json:
//   {"shader": "lit", "color": [r, g, b, a], "texture": "textures/x.png"}
// every key optional. Shaders: "lit" (sun, soft shadows, ambient; the default)
// and "unlit" (flat colour, for markers and effects). An alpha below 1 in the
// final colour draws translucent (sorted back to front, no depth write).
//
// A missing file or one that is not a JSON object loads nothing: load()
// returns nullptr and logs an error naming the file; a renderer with no
// material draws with defaultMaterial() (lit, opaque white). A bad value
// inside a good file is reported and that key keeps its default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include <nlohmann/json_fwd.hpp>

#include "platform/render/DrawList2D.h"

namespace sl {

class Material {
public:
    enum class Shader { Lit, Unlit };

    std::string name;  // resource path it was loaded from, or a label
    Shader shader = Shader::Lit;
    Color color{1, 1, 1, 1};
    std::string texturePath;             // relative to the asset folder
    std::shared_ptr<Texture2D> texture;  // loaded with the material; may be null

    // Named colour properties; "_Color" (and "_BaseColor") is the only one the
    // shaders read. Unknown names are ignored on set and read white.
    void setColor(const std::string& property, Color c);
    Color getColor(const std::string& property) const;
    bool hasProperty(const std::string& property) const;

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};

namespace Materials {

// Cached by path: the same path gives the same shared material.
std::shared_ptr<Material> load(const std::string& resourcePath);
// Parses a material document; nullptr (and `error`) when `doc` is not an object.
// `file` only names the source in messages.
std::shared_ptr<Material> fromJson(const nlohmann::json& doc, const std::string& file, std::string& error);
const std::shared_ptr<Material>& defaultMaterial();
// Forgets cached materials (asset folder changed, tests).
void clearCache();

}  // namespace Materials
}  // namespace sl
