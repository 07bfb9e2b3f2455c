/*
 * Keeps a horizontal triangle fan in step with its fields. awake creates one mesh and shares it
 * with the object's MeshRenderer, if there is one; update then refills that same mesh, its opening
 * following a sine of the clock.
 */
#include "app/demo/DemoFan.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace sl::demo {

SL_REGISTER(DemoFan) {
    c.field("radius", &DemoFan::radius);
    c.field("angle", &DemoFan::angle);
    c.field("steps", &DemoFan::steps);
    c.field("breathe", &DemoFan::breathe);
    c.field("period", &DemoFan::period);
}

void DemoFan::awake() {
    mesh = std::make_shared<Mesh>();
    mesh->name = "Demo Fan";
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->sharedMesh = mesh;
    rebuild(angle);
}

void DemoFan::update() {
    float phase = period > 0 ? float(std::sin(Time::time() * 6.2831853 / double(period))) : 0.0f;
    rebuild(angle + breathe * phase);
}

void DemoFan::rebuild(float opening) {
    // Zero or negative steps still give one triangle, and the division by n below stays valid.
    int n = std::max(1, steps);
    mesh->clear();
    mesh->vertices.push_back(Vec3(0));
    for (int i = 0; i <= n; ++i) {
        // With an opening of 75 and 16 steps, i = 0 gives -37.5 degrees, i = 8 gives 0 (+z) and i
        // = 16 gives 37.5.
        float yaw = (-opening / 2 + opening * float(i) / float(n)) * math::kDegToRad;
        mesh->vertices.push_back({std::sin(yaw) * radius, 0, std::cos(yaw) * radius});
    }
    for (int i = 0; i < n; ++i)
        mesh->indices.insert(mesh->indices.end(), {0u, std::uint32_t(i + 1), std::uint32_t(i + 2)});
    mesh->recalculateNormals();
}

}  // namespace sl::demo
