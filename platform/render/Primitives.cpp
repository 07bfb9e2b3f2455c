#include "platform/render/Primitives.h"

#include <cmath>
#include <vector>

namespace sl::Primitives {

namespace {
constexpr float kPi = 3.14159265358979f;

// A point of a lathe profile: distance from the y axis, height, and the
// outward normal in the (radial, y) plane.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Sweeps the profile (bottom to top) around the y axis. Consecutive points at
// the same place are a hard edge: no triangles between them. Points on the
// axis become fan tips, so no degenerate triangles are made.
std::shared_ptr<Mesh> lathe(const std::string& name, const std::vector<ProfilePoint>& profile, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const int ringSize = segments + 1;  // the seam vertex is doubled for uvs
    for (size_t i = 0; i < profile.size(); ++i) {
        const auto& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            float t = 2 * kPi * float(j) / float(segments);
            float c = std::cos(t), s = std::sin(t);
            m->vertices.push_back({p.r * c, p.y, p.r * s});
            m->normals.push_back(glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s)));
            m->uvs.push_back({float(j) / float(segments), float(i) / float(profile.size() - 1)});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto& lo = profile[i];
        const auto& hi = profile[i + 1];
        if (lo.r == hi.r && lo.y == hi.y) continue;
        for (int j = 0; j < segments; ++j) {
            auto a = std::uint32_t(int(i) * ringSize + j), b = a + 1;
            auto d = std::uint32_t(int(i + 1) * ringSize + j), c = d + 1;
            if (hi.r > 0) m->indices.insert(m->indices.end(), {a, d, c});
            if (lo.r > 0) m->indices.insert(m->indices.end(), {a, c, b});
        }
    }
    return m;
}

// Quarter circle of radius r centred at height cy, from angle a0 to a1
// (radians, 0 = outward, pi/2 = up).
void arc(std::vector<ProfilePoint>& out, float r, float cy, float a0, float a1, int steps) {
    for (int k = 0; k <= steps; ++k) {
        float a = a0 + (a1 - a0) * float(k) / float(steps);
        float c = std::cos(a), s = std::sin(a);
        out.push_back({std::abs(c) < 1e-6f ? 0.0f : r * c, cy + r * s, c, s});
    }
}

std::shared_ptr<Mesh> makeBox() {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // u x v = n, so the corners below run counter-clockwise seen from outside.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
        Vec3 v = glm::cross(n, u);
        auto base = std::uint32_t(m->vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            m->vertices.push_back(0.5f * (n + c.x * u + c.y * v));
            m->normals.push_back(n);
            m->uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// A flat grid of cells x cells spanning `size` along u and v around the origin.
std::shared_ptr<Mesh> makeGrid(const std::string& name, Vec3 u, Vec3 v, float size, int cells) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    Vec3 n = glm::normalize(glm::cross(u, v));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float s = float(i) / float(cells), t = float(j) / float(cells);
            m->vertices.push_back(size * ((s - 0.5f) * u + (t - 0.5f) * v));
            m->normals.push_back(n);
            m->uvs.push_back({s, t});
        }
    auto row = std::uint32_t(cells + 1);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto a = std::uint32_t(j) * row + std::uint32_t(i);
            m->indices.insert(m->indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    return m;
}

// The round shapes at two levels of detail: what the camera sees up close, and
// a coarser one for the shadow map, where a guard's arm is a few texels
// across, and for a camera that sees it a few pixels across.
struct Detail {
    int arcSteps, segments;
};
constexpr Detail kFine{5, 20}, kCoarse{2, 8};

std::shared_ptr<Mesh> makeSphere(Detail d) {
    std::vector<ProfilePoint> p;
    arc(p, 0.5f, 0, -kPi / 2, kPi / 2, 2 * d.arcSteps);
    return lathe("sphere", p, d.segments);
}

std::shared_ptr<Mesh> makeCapsule(Detail d) {
    std::vector<ProfilePoint> p;
    arc(p, 0.5f, -0.5f, -kPi / 2, 0, d.arcSteps);
    arc(p, 0.5f, 0.5f, 0, kPi / 2, d.arcSteps);
    return lathe("capsule", p, d.segments);
}

std::shared_ptr<Mesh> makeCylinder(Detail d) {
    std::vector<ProfilePoint> p = {{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0},
                                   {0.5f, 1, 1, 0},  {0.5f, 1, 0, 1},   {0, 1, 0, 1}};
    return lathe("cylinder", p, d.segments);
}
}  // namespace

std::shared_ptr<Mesh> box() {
    static auto m = makeBox();
    return m;
}
std::shared_ptr<Mesh> sphere() {
    static auto m = makeSphere(kFine);
    return m;
}
std::shared_ptr<Mesh> capsule() {
    static auto m = makeCapsule(kFine);
    return m;
}
std::shared_ptr<Mesh> cylinder() {
    static auto m = makeCylinder(kFine);
    return m;
}
std::shared_ptr<Mesh> plane() {
    static auto m = makeGrid("plane", {1, 0, 0}, {0, 0, -1}, 10, 10);
    return m;
}
std::shared_ptr<Mesh> quad() {
    static auto m = makeGrid("quad", {-1, 0, 0}, {0, 1, 0}, 1, 1);
    return m;
}

const std::shared_ptr<Mesh>& coarse(const std::shared_ptr<Mesh>& mesh) {
    struct StandIn {
        const Mesh* fine;
        std::shared_ptr<Mesh> coarse;
    };
    static const StandIn kStandIns[] = {{sphere().get(), makeSphere(kCoarse)},
                                        {capsule().get(), makeCapsule(kCoarse)},
                                        {cylinder().get(), makeCylinder(kCoarse)}};
    for (const StandIn& s : kStandIns)
        if (mesh.get() == s.fine) return s.coarse;
    return mesh;
}

std::shared_ptr<Mesh> named(const std::string& name) {
    if (name == "box" || name == "cube") return box();
    if (name == "sphere") return sphere();
    if (name == "capsule") return capsule();
    if (name == "cylinder") return cylinder();
    if (name == "plane") return plane();
    if (name == "quad") return quad();
    return nullptr;
}

}  // namespace sl::Primitives
