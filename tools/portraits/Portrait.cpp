/*
 * Draws a model on the CPU, without perspective, into a square RGBA picture with a round backdrop.
 * `render` sets up a camera, either as given or fitted to the model's vertices, and turns the
 * active renderers' meshes into projected triangles. It fills a colour and depth grid finer than
 * the picture, then averages blocks of samples into pixels. Framing and drawing share one walk
 * over the renderers, so both see the same parts.
 */
#include "tools/portraits/Portrait.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace portraits {

using sl::Vec3;

namespace {

// The game scene's daylight (its sun's direction and the sky ambient).
const Vec3 kToSun = glm::normalize(Vec3(0.45f, 0.8f, 0.4f));
const Vec3 kAmbient{0.45f, 0.48f, 0.55f};
const Vec3 kBackdrop{0.84f, 0.88f, 0.95f};

struct Camera {
    Vec3 right, up, forward, centre;
    float halfExtent;
    // Sample-grid coordinates (x right, y down) and depth of a world point.
    Vec3 project(const Vec3& p, int samples) const {
        const Vec3 d = p - centre;
        // Samples per world unit. With 256 samples and a half extent of 2, k is 64, so a point one
        // unit right of the centre lands at x = 128 + 64 = 192. Depth stays in world units and
        // grows away from the viewer.
        const float k = float(samples) * 0.5f / halfExtent;
        return {float(samples) * 0.5f + glm::dot(d, right) * k, float(samples) * 0.5f - glm::dot(d, up) * k,
                glm::dot(d, forward)};
    }
};

struct Triangle {
    Vec3 p[3];  // projected
    Vec3 n[3];  // world normals
    Vec3 colour;
};

void forEachRenderer(sl::GameObject& o, const std::function<void(sl::MeshRenderer&)>& visit) {
    // An inactive object ends the walk for its whole subtree; a disabled renderer hides only
    // itself.
    if (!o.activeInHierarchy()) return;
    for (auto* r : o.getComponents<sl::MeshRenderer>())
        if (r->enabled()) visit(*r);
    for (sl::Transform* ch : o.transform().children()) forEachRenderer(ch->gameObject(), visit);
}

// Every world-space vertex of the model, for the fitted framing.
std::vector<Vec3> worldVertices(sl::GameObject& model) {
    std::vector<Vec3> out;
    forEachRenderer(model, [&](sl::MeshRenderer& r) {
        const auto& mesh = r.resolvedMesh();
        if (!mesh) return;
        const sl::Mat4& m = r.transform().localToWorld();
        for (const Vec3& v : mesh->vertices) out.push_back(Vec3(m * sl::Vec4(v, 1)));
    });
    return out;
}

Camera cameraFor(sl::GameObject& model, const View& view) {
    Camera c;
    c.forward = glm::normalize(view.forward);
    // `forward` must not be parallel to the y axis, or this cross product has no length to
    // normalize.
    c.right = glm::normalize(glm::cross(c.forward, Vec3(0, 1, 0)));
    c.up = glm::cross(c.right, c.forward);
    c.centre = view.centre;
    c.halfExtent = view.halfExtent;
    if (!view.fit) return c;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : worldVertices(model)) {
        const Vec3 s(glm::dot(v, c.right), glm::dot(v, c.up), 0);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    // Still inverted bounds mean there were no vertices, so the view's own centre and extent stay
    // in use.
    if (lo.x > hi.x) return c;
    const Vec3 mid = (lo + hi) * 0.5f;
    // The part along `forward` is dropped. That shifts all depths by the same amount and leaves
    // their order alone.
    c.centre = c.right * mid.x + c.up * mid.y;
    // Half the diagonal is used, not half the longer side, so that the corners fit the round
    // backdrop too. A 6 by 8 outline with a fraction of 0.8 gives 10 * 0.5 / 0.8 = 6.25.
    c.halfExtent = glm::length(Vec3(hi - lo)) * 0.5f / view.fitFraction;
    return c;
}

std::vector<Triangle> triangles(sl::GameObject& model, const Camera& cam, int samples) {
    std::vector<Triangle> out;
    forEachRenderer(model, [&](sl::MeshRenderer& r) {
        const auto& mesh = r.resolvedMesh();
        if (!mesh) return;
        const sl::Mat4& m = r.transform().localToWorld();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const sl::Color c = r.finalColor();
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            Triangle t;
            t.colour = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh->indices[i + size_t(k)];
                t.p[k] = cam.project(Vec3(m * sl::Vec4(mesh->vertices[v], 1)), samples);
                // A vertex without a normal is lit as if it faced straight up.
                t.n[k] = v < mesh->normals.size() ? glm::normalize(normalMatrix * mesh->normals[v]) : Vec3(0, 1, 0);
            }
            out.push_back(t);
        }
    });
    return out;
}

// Twice the signed area of the triangle a, b, (x, y); the sign tells which side of the line a-b
// the point is on. For (0,0), (4,0) and (0,3) it is 12.
float edge(const Vec3& a, const Vec3& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

Vec3 shade(const Vec3& colour, Vec3 n, const Vec3& toCamera) {
    n = glm::normalize(n);
    if (glm::dot(n, toCamera) < 0) n = -n;  // seen from behind, as the game's shader does
    // The ambient factor runs from 0.75 for a surface facing down to 1.10 for one facing up. The
    // sum can exceed 1, hence the cap below.
    const Vec3 light = kAmbient * (0.75f + 0.35f * (n.y * 0.5f + 0.5f)) + Vec3(std::max(glm::dot(n, kToSun), 0.0f));
    return glm::min(colour * light, Vec3(1));
}

std::uint8_t byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Picture render(sl::GameObject& model, const View& view, int size, int supersample) {
    const int samples = size * supersample;
    const Camera cam = cameraFor(model, view);

    // Colour and depth of the nearest surface per sample; depth +inf where the backdrop shows.
    std::vector<Vec3> colour(size_t(samples) * size_t(samples), kBackdrop);
    std::vector<float> depth(colour.size(), std::numeric_limits<float>::infinity());
    for (const Triangle& t : triangles(model, cam, samples)) {
        float area = edge(t.p[0], t.p[1], t.p[2].x, t.p[2].y);
        // A triangle seen edge-on covers nothing, and its area is a divisor below.
        if (std::fabs(area) < 1e-12f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({t.p[0].x, t.p[1].x, t.p[2].x}))));
        const int x1 = std::min(samples - 1, int(std::ceil(std::max({t.p[0].x, t.p[1].x, t.p[2].x}))));
        const int y0 = std::max(0, int(std::floor(std::min({t.p[0].y, t.p[1].y, t.p[2].y}))));
        const int y1 = std::min(samples - 1, int(std::ceil(std::max({t.p[0].y, t.p[1].y, t.p[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so back faces are drawn too. Each weight comes from the edge opposite
                // its vertex.
                const float w0 = edge(t.p[1], t.p[2], px, py) / area;
                const float w1 = edge(t.p[2], t.p[0], px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * t.p[0].z + w1 * t.p[1].z + w2 * t.p[2].z;
                const size_t at = size_t(y) * size_t(samples) + size_t(x);
                // At equal depth the surface drawn first stays.
                if (z >= depth[at]) continue;
                depth[at] = z;
                colour[at] = shade(t.colour, w0 * t.n[0] + w1 * t.n[1] + w2 * t.n[2], -cam.forward);
            }
    }

    // Average the samples inside the round backdrop; outside it the picture is clear.
    Picture out;
    out.size = size;
    out.rgba.resize(size_t(size) * size_t(size) * 4);
    const float radius = float(samples) * 0.5f - 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vec3 sum(0);
            int inside = 0;
            for (int sy = 0; sy < supersample; ++sy)
                for (int sx = 0; sx < supersample; ++sx) {
                    const int X = x * supersample + sx, Y = y * supersample + sy;
                    const float dx = float(X) + 0.5f - float(samples) * 0.5f, dy = float(Y) + 0.5f - float(samples) * 0.5f;
                    if (dx * dx + dy * dy > radius * radius) continue;
                    sum += colour[size_t(Y) * size_t(samples) + size_t(X)];
                    ++inside;
                }
            std::uint8_t* p = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Colour is averaged over the inside samples only, so the rim does not darken;
            // coverage goes into alpha alone. With 4 by 4 samples and 8 inside, alpha is 0.5,
            // stored as 128. A pixel with none inside skips the division and stays clear.
            const Vec3 c = inside ? sum / float(inside) : Vec3(0);
            p[0] = byte(c.x), p[1] = byte(c.y), p[2] = byte(c.z);
            p[3] = byte(float(inside) / float(supersample * supersample));
        }
    return out;
}

}  // namespace portraits
