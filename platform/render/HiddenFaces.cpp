#include "platform/render/HiddenFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace sl {

namespace {

// In the box's own units, where its faces are at +-0.5.
constexpr float kTolerance = 1e-4f;
// Boxes are found through a grid on the ground of cells this wide (world units).
constexpr float kCell = 1.0f;
// A box over more cells than this along x or z is checked for every triangle.
constexpr int kMaxCellsAcross = 32;

struct Occluder {
    Mat4 toLocal;
    float mirror;  // -1 when the box's matrix mirrors, which turns its triangles' winding
    size_t part;
};

std::int64_t cellKey(int x, int z) { return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(z)); }
int cellOf(float v) { return int(std::floor(v / kCell)); }

bool inside(const Vec3& p) {
    return std::abs(p.x) <= 0.5f + kTolerance && std::abs(p.y) <= 0.5f + kTolerance &&
           std::abs(p.z) <= 0.5f + kTolerance;
}

// Whether the triangle (already known to lie in the box) is hidden by it:
// always, unless it lies in one of the box's faces and faces outwards.
bool hiddenBy(const Occluder& box, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 la(box.toLocal * Vec4(a, 1)), lb(box.toLocal * Vec4(b, 1)), lc(box.toLocal * Vec4(c, 1));
    if (!inside(la) || !inside(lb) || !inside(lc)) return false;
    const Vec3 normal = glm::cross(lb - la, lc - la) * box.mirror;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            auto on = [&](const Vec3& p) { return std::abs(p[axis] - side) <= kTolerance; };
            if (on(la) && on(lb) && on(lc) && normal[axis] * side > 0.0f) return false;
        }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> withoutHiddenFaces(const std::shared_ptr<Mesh>& all, const std::vector<Mesh::Part>& parts,
                                         const std::vector<bool>& solid) {
    // Which part each triangle came from, and the solid boxes on the grid.
    std::vector<size_t> partOf;
    partOf.reserve(all->indices.size() / 3);
    std::vector<Occluder> boxes;
    std::unordered_map<std::int64_t, std::vector<size_t>> grid;
    std::vector<size_t> everywhere;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].mesh) continue;
        partOf.insert(partOf.end(), parts[i].mesh->indices.size() / 3, i);
        const float det = glm::determinant(glm::mat3(parts[i].transform));
        if (i >= solid.size() || !solid[i] || std::abs(det) < 1e-9f) continue;
        boxes.push_back({glm::inverse(parts[i].transform), det < 0 ? -1.0f : 1.0f, i});
        Vec3 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner(parts[i].transform *
                              Vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1));
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
        const int x0 = cellOf(lo.x - kTolerance), x1 = cellOf(hi.x + kTolerance);
        const int z0 = cellOf(lo.z - kTolerance), z1 = cellOf(hi.z + kTolerance);
        if (x1 - x0 >= kMaxCellsAcross || z1 - z0 >= kMaxCellsAcross) {
            everywhere.push_back(boxes.size() - 1);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) grid[cellKey(x, z)].push_back(boxes.size() - 1);
    }
    if (boxes.empty() || partOf.size() * 3 != all->indices.size()) return all;  // nothing hides, or not their merge

    // A box holding a triangle holds its first corner, so that corner's cell
    // lists every box that can hide it.
    std::vector<std::uint32_t> kept;
    kept.reserve(all->indices.size());
    for (size_t t = 0; t + 2 < all->indices.size(); t += 3) {
        const Vec3& a = all->vertices[all->indices[t]];
        const Vec3& b = all->vertices[all->indices[t + 1]];
        const Vec3& c = all->vertices[all->indices[t + 2]];
        const size_t own = partOf[t / 3];
        auto hides = [&](size_t box) { return boxes[box].part != own && hiddenBy(boxes[box], a, b, c); };
        const auto cell = grid.find(cellKey(cellOf(a.x), cellOf(a.z)));
        const bool hidden = (cell != grid.end() && std::any_of(cell->second.begin(), cell->second.end(), hides)) ||
                            std::any_of(everywhere.begin(), everywhere.end(), hides);
        if (!hidden) kept.insert(kept.end(), {all->indices[t], all->indices[t + 1], all->indices[t + 2]});
    }
    if (kept.size() == all->indices.size()) return all;

    // Only the vertices the kept triangles use, in the order they first use them.
    auto out = std::make_shared<Mesh>();
    out->name = all->name;
    std::vector<std::uint32_t> remap(all->vertices.size(), UINT32_MAX);
    for (std::uint32_t& index : kept) {
        if (remap[index] == UINT32_MAX) {
            remap[index] = std::uint32_t(out->vertices.size());
            out->vertices.push_back(all->vertices[index]);
            if (!all->normals.empty()) out->normals.push_back(all->normals[index]);
            if (!all->uvs.empty()) out->uvs.push_back(all->uvs[index]);
            if (!all->colors.empty()) out->colors.push_back(all->colors[index]);
        }
        index = remap[index];
    }
    out->indices = std::move(kept);
    return out;
}

}  // namespace sl
