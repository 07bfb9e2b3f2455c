// Short bursts of camera-facing soft dots: hit sparks, money, blood, the win
// celebration.
//
// play() starts a run: `burstCount` particles at once, then `rateOverTime`
// per second for `duration` seconds (forever when `looping`), while
// `emissionEnabled`. Each particle leaves a small sphere (`shapeRadius`) in a
// random direction within `spreadAngle` degrees of the object's up axis
// (180: all directions), with a speed and lifetime drawn from the [min, max]
// ranges, falls with `gravityModifier` times the world gravity (9.81 down),
// slows by `drag` per second, and fades from `startColor` to `endColor` while
// its size goes from `size` to `size * endSizeFactor`.
//
// Simulated in update() on scaled game time with the game's seeded random
// source, so a headless run gives the same particles as the window; nothing
// moves at time scale 0. With `simulateInWorldSpace` the particles stay where
// they were emitted when the object moves; otherwise they ride along with it.
//
// isPlaying(): from play() until stop(), or for a non-looping run until its
// duration has passed and its last particle has died. stop() ends emission;
// live particles finish their lives. emit(n) adds n particles at any time.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class Mesh;

class ParticleSystem : public Component {
    SL_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = false;
    bool emissionEnabled = true;
    float duration = 1.0f;       // seconds of emission per run
    int burstCount = 20;         // particles emitted by play()
    float rateOverTime = 0.0f;   // particles per second during the run
    int maxParticles = 300;
    Vec2 lifetime{0.6f, 1.0f};   // seconds, [min, max]
    Vec2 speed{2.0f, 4.0f};      // world units per second
    Vec2 size{0.2f, 0.3f};       // world units
    float endSizeFactor = 0.3f;
    float spreadAngle = 45.0f;   // degrees around the object's up axis
    float shapeRadius = 0.1f;
    float gravityModifier = 1.0f;
    float drag = 0.0f;           // fraction of speed lost per second
    Color startColor{1, 0.85f, 0.2f, 1};
    Color endColor{1, 0.4f, 0.1f, 0};
    bool simulateInWorldSpace = true;

    struct Particle {
        Vec3 position;  // world, or local to the object (see simulateInWorldSpace)
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    void play();
    void stop();
    void emit(int count);
    void clear();  // removes live particles
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation (update() calls it with the frame's game time).
    void simulate(float dt);

    // Appends this system's camera-facing quads (positions, colours, uvs) to
    // `out`; `right` and `up` are the camera's world axes.
    void appendQuads(const Vec3& right, const Vec3& up, Mesh& out) const;

    void start() override;
    void update() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool startedOnce_ = false;
    float runTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace sl
