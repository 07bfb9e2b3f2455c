/*
 * Emits, moves and draws short-lived particles. play() resets the run and fires the burst through
 * emit(); each update() passes game time to simulate(), which moves and expires the live particles
 * before adding new ones through the same emit(). appendQuads() only reads the result and turns
 * each particle into a quad. The flag simulateInWorldSpace decides which space stored positions
 * and velocities are in, and emit(), simulate() and appendQuads() each consult it, so changing it
 * while particles live makes them read in the wrong space.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"

namespace sl {

SL_REGISTER(ParticleSystem) {
    c.field("playOnAwake", &ParticleSystem::playOnAwake);
    c.field("looping", &ParticleSystem::looping);
    c.field("emissionEnabled", &ParticleSystem::emissionEnabled);
    c.field("duration", &ParticleSystem::duration);
    c.field("burstCount", &ParticleSystem::burstCount);
    c.field("rateOverTime", &ParticleSystem::rateOverTime);
    c.field("maxParticles", &ParticleSystem::maxParticles);
    c.field("lifetime", &ParticleSystem::lifetime);
    c.field("speed", &ParticleSystem::speed);
    c.field("size", &ParticleSystem::size);
    c.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    c.field("spreadAngle", &ParticleSystem::spreadAngle);
    c.field("shapeRadius", &ParticleSystem::shapeRadius);
    c.field("gravityModifier", &ParticleSystem::gravityModifier);
    c.field("drag", &ParticleSystem::drag);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("endColor", &ParticleSystem::endColor);
    c.field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace);
    c.property("isPlaying", "bool", [](const ParticleSystem& p) { return Json(p.isPlaying()); });
    c.property("particleCount", "int", [](const ParticleSystem& p) { return Json(p.particleCount()); });
    c.op("Play", &ParticleSystem::play);
    c.op("Stop", &ParticleSystem::stop);
    c.op("Emit", &ParticleSystem::emit);
    c.op("Clear", &ParticleSystem::clear);
}

namespace {
constexpr float kGravity = 9.81f;

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Uniform direction within `degrees` of +y.
Vec3 randomDirection(float degrees) {
    float cosMax = std::cos(std::clamp(degrees, 0.0f, 180.0f) * math::kDegToRad);
    // Equal steps in height cover equal areas of a sphere, so a uniform y gives a uniform
    // direction. 45 degrees draws y from about 0.707 to 1, and 180 degrees from -1 to 1.
    float y = Random::range(cosMax, 1.0f);
    float phi = Random::range(0.0f, 6.2831853f);
    // The max() guards against rounding that pushes y * y just above 1, which would make the root
    // NaN.
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(phi), y, r * std::sin(phi)};
}
}  // namespace

void ParticleSystem::start() {
    // If play() was called before start(), startedOnce_ prevents a restart and a second burst.
    if (playOnAwake && !startedOnce_) play();
}

// Also restarts a run in progress. Particles from the earlier run stay alive and count towards
// maxParticles.
void ParticleSystem::play() {
    startedOnce_ = true;
    playing_ = true;
    runTime_ = 0;
    emitDebt_ = 0;
    if (emissionEnabled) emit(burstCount);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    particles_.reserve(size_t(std::max(0, maxParticles)));
    const Transform& t = transform();
    Quat rotation = t.rotation();
    // Stops quietly at the cap: with 290 live particles and a cap of 300, emit(20) adds 10. Each
    // particle takes several draws from the shared random source, so adding or reordering draws
    // changes the results that follow.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Vec3 dir = randomDirection(spreadAngle);
        Vec3 offset = randomDirection(180.0f) * Random::range(0.0f, shapeRadius);
        Particle p;
        p.velocity = dir * Random::range(speed.x, speed.y);
        p.position = offset;
        if (simulateInWorldSpace) {
            // Only rotation and position are applied here, so the object's scale does not affect
            // world-space particles; local ones get the full matrix in appendQuads().
            p.velocity = rotation * p.velocity;
            p.position = t.position() + rotation * offset;
        }
        p.age = 0;
        // The floor keeps the division by lifetime in appendQuads() away from zero.
        p.lifetime = std::max(1e-3f, Random::range(lifetime.x, lifetime.y));
        p.size = Random::range(size.x, size.y);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local particles are turned by the object's rotation when drawn, so gravity is turned the
    // opposite way first to end up pointing down in the world.
    if (!simulateInWorldSpace) gravity = glm::inverse(transform().rotation()) * gravity;
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity remains. The floor at 0 makes a long
    // step stop the particle rather than reverse it.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission so the dead free their places under maxParticles, and new particles are
    // first aged on the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    runTime_ += dt;
    if (emissionEnabled && rateOverTime > 0 && (looping || runTime_ <= duration)) {
        // Carries the fraction between steps: at 10 per second and steps of 0.25 s, the debt of
        // 2.5 emits 2 and keeps 0.5, then reaches 3 and emits 3. Particles refused by the cap are
        // not owed later, because the debt is reduced before emit().
        emitDebt_ += rateOverTime * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        emit(n);
    }
    if (!looping && runTime_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::appendQuads(const Vec3& right, const Vec3& up, Mesh& out) const {
    const Mat4& toWorld = transform().localToWorld();
    for (const auto& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the edge length, shrinking linearly with age: size 0.2 and factor 0.3 at half life
        // give 0.5 * 0.2 * 0.65 = 0.065.
        float half = 0.5f * p.size * (1 + (endSizeFactor - 1) * t);
        Color c = mix(startColor, endColor, t);
        Vec3 centre = simulateInWorldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1));
        // Taken before the corners are added, so quads from several systems can share one mesh.
        // Normals and `version` of `out` are left untouched.
        auto base = std::uint32_t(out.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            out.vertices.push_back(centre + (k.x * right + k.y * up) * half);
            out.colors.push_back(c);
            out.uvs.push_back({(k.x + 1) * 0.5f, (k.y + 1) * 0.5f});
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace sl
