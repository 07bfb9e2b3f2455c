// Triangle mesh data, built at run time or from primitives. Pure data: the
// renderer uploads it (watching `version`), the physics layer can build a
// static mesh collider from it.
//
// Meshes that are refilled every tick (view cones) call clear() and push new
// data: the vectors keep their capacity, so no allocation happens while the
// size does not grow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;     // one per vertex, or empty (recalculateNormals fills it)
    std::vector<Vec2> uvs;         // optional
    std::vector<Color> colors;     // optional per-vertex colours
    std::vector<std::uint32_t> indices;  // triangles, three per face

    void clear();  // keeps capacity
    void recalculateNormals();
    // Call after changing the data so the renderer re-uploads it.
    void markChanged() { ++version; }
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    std::uint64_t version = 1;

    // Joins sub-mesh 0 of each source, transformed by its matrix, into one mesh.
    struct Part {
        const Mesh* mesh;
        Mat4 transform;
    };
    static std::shared_ptr<Mesh> combine(const std::vector<Part>& parts);
};

}  // namespace sl
