/*
 * Derives normals and bounds from triangle data and merges several meshes into one. Functions that
 * alter a mesh in place raise `version`, the signal for a new upload, while combine() leaves its
 * sources alone and returns a fresh mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace sl {

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    ++version;
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    // The bound skips an incomplete last triangle: 7 indices give two faces.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized on purpose: the cross product's length is twice the triangle's area,
        // so large faces weigh more in the shared vertex normal.
        Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex no face uses, or whose faces cancel out, has a zero sum that cannot be normalized;
    // it gets straight up.
    for (auto& n : normals) n = math::isZero(n) ? Vec3(0, 1, 0) : glm::normalize(n);
    ++version;
}

Vec3 Mesh::boundsMin() const {
    Vec3 m(std::numeric_limits<float>::max());
    for (auto& v : vertices) m = glm::min(m, v);
    return vertices.empty() ? Vec3(0) : m;
}

Vec3 Mesh::boundsMax() const {
    Vec3 m(std::numeric_limits<float>::lowest());
    for (auto& v : vertices) m = glm::max(m, v);
    return vertices.empty() ? Vec3(0) : m;
}

std::shared_ptr<Mesh> Mesh::combine(const std::vector<Part>& parts) {
    auto out = std::make_shared<Mesh>();
    // Decided before any vertex is copied, since optional arrays must stay parallel to `vertices`:
    // if one part has uvs, parts without them are padded.
    bool anyUv = false, anyColor = false;
    for (auto& p : parts)
        if (p.mesh) {
            anyUv = anyUv || !p.mesh->uvs.empty();
            anyColor = anyColor || !p.mesh->colors.empty();
        }
    for (auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Shifts the part's indices past the vertices already joined: after a 24-vertex part,
        // index 3 becomes 27.
        auto base = std::uint32_t(out->vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before normalizing.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(Vec3(p.transform * Vec4(m.vertices[i], 1)));
            Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
            out->normals.push_back(math::isZero(n) ? Vec3(0, 1, 0) : glm::normalize(n));
            if (anyUv) out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2(0));
            if (anyColor) out->colors.push_back(i < m.colors.size() ? m.colors[i] : Color{});
        }
        for (auto idx : m.indices) out->indices.push_back(base + idx);
    }
    return out;
}

}  // namespace sl
