/*
 * Builds a simpler mesh to cast a merged mesh's shadow, with one box in place of each group of
 * parts that proves to be a stack. Each part's matrix is split into turn, centre and half sizes,
 * then the group's boxes are tested together in their common axes. A group that fails any test
 * keeps its own parts. The merged result is returned only if it has fewer indices than the drawn
 * mesh.
 */
#include "platform/render/StackedCaster.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/HiddenFaces.h"
#include "platform/render/Primitives.h"

namespace sl {

namespace {

constexpr float kStackTolerance = 1e-4f;  // world units, and for the cosines of the axes

struct StackPart {
    glm::mat3 axes;  // unit columns
    Vec3 centre;     // world
    Vec3 half;       // along the columns
};

// A box part's matrix as turn, centre and half sizes; false when it shears or mirrors.
bool stackPartOf(const Mat4& m, StackPart& out) {
    const glm::mat3 basis(m);
    // The shared box is one unit wide, so a column's length is the full size along it. A flattened
    // box is refused before the division.
    for (int i = 0; i < 3; ++i) {
        const float length = glm::length(basis[i]);
        if (length < kStackTolerance) return false;
        out.axes[i] = basis[i] / length;
        out.half[i] = length * 0.5f;
    }
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(out.axes[i], out.axes[(i + 1) % 3])) > kStackTolerance) return false;
    if (glm::determinant(out.axes) < 0.0f) return false;
    out.centre = Vec3(m[3]);
    return true;
}

// Compares column by column: 1e-4 in the cosine allows about 0.8 degrees, and a quarter turn about
// the up axis fails even if the outline is the same.
bool sameTurn(const glm::mat3& a, const glm::mat3& b) {
    for (int i = 0; i < 3; ++i)
        if (glm::dot(a[i], b[i]) < 1.0f - kStackTolerance) return false;
    return true;
}

// The one box that stands in for the stack, or false when these boxes are no stack.
bool standInOf(const std::vector<StackPart>& boxes, Mat4& out) {
    const glm::mat3& axes = boxes.front().axes;
    for (const StackPart& b : boxes)
        if (!sameTurn(b.axes, axes)) return false;
    const glm::mat3 toLocal = glm::transpose(axes);
    Vec3 lo(-1e30f), hi(1e30f);  // the footprints' overlap across the up axis (local y)
    std::vector<std::pair<float, float>> spans;
    for (const StackPart& b : boxes) {
        const Vec3 c = toLocal * b.centre;
        lo = glm::max(lo, c - b.half);
        hi = glm::min(hi, c + b.half);
        spans.push_back({c.y - b.half.y, c.y + b.half.y});
    }
    if (hi.x - lo.x <= kStackTolerance || hi.z - lo.z <= kStackTolerance) return false;
    std::sort(spans.begin(), spans.end());
    // With spans sorted by bottom, each box may start no higher than the top reached so far: 0 to
    // 0.3, 0.3 to 2 and 2.1 to 2.2 fail, as 2.1 lies above 2. The running maximum keeps a short
    // box within a tall one from lowering that top.
    float top = spans.front().second;
    for (const auto& [bottom, upper] : spans) {
        if (bottom > top + kStackTolerance) return false;
        top = std::max(top, upper);
    }
    lo.y = spans.front().first;
    hi.y = top;
    const Vec3 size = hi - lo;
    const Vec3 centre = axes * ((lo + hi) * 0.5f);
    out = Mat4(1);
    out[0] = Vec4(axes[0] * size.x, 0);
    out[1] = Vec4(axes[1] * size.y, 0);
    out[2] = Vec4(axes[2] * size.z, 0);
    out[3] = Vec4(centre, 1);
    return true;
}

}  // namespace

std::shared_ptr<Mesh> stackedShadowCaster(const std::vector<Mesh::Part>& parts, const std::vector<bool>& solid,
                                          const std::vector<int>& group, const Mesh& drawn) {
    std::map<int, std::vector<size_t>> groups;
    int alone = -1;  // parts without a group each form their own
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].mesh) groups[i < group.size() && group[i] >= 0 ? group[i] : alone--].push_back(i);

    std::vector<Mesh::Part> casters;
    std::vector<bool> casterSolid;
    const Mesh* box = Primitives::box().get();
    for (const auto& [id, members] : groups) {
        std::vector<StackPart> boxes;
        bool stack = true;
        for (size_t i : members) {
            StackPart b;
            if (i >= solid.size() || !solid[i] || !stackPartOf(parts[i].transform, b)) {
                stack = false;
                break;
            }
            boxes.push_back(b);
        }
        Mat4 standIn;
        if (stack && standInOf(boxes, standIn)) {
            casters.push_back({box, standIn});
            casterSolid.push_back(true);
            continue;
        }
        // Both lists grow together, so entry i of each is about the same part; a part with no
        // `solid` entry counts as not solid.
        for (size_t i : members) {
            casters.push_back(parts[i]);
            casterSolid.push_back(i < solid.size() && solid[i]);
        }
    }
    auto caster = withoutHiddenFaces(Mesh::combine(casters), casters, casterSolid);
    if (caster->indices.size() >= drawn.indices.size()) return nullptr;
    caster->name = drawn.name + " (shadow)";
    return caster;
}

}  // namespace sl
