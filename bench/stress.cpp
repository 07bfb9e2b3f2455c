// The stress workload: a 60 x 120 floor, 100 walls 1 x 2 x 4 in 6 x 6 slots of
// a 10 x 20 grid (corridors left free at x = +-21 and z = +-21), a hero
// capsule walking the 42 x 42 square of those corridors at 9.5 units per
// second, N guards (boxes 0.8 x 1.8 x 0.8) patrolling navigation paths at 3.2
// units per second and 50 pooled bullets, the oldest relaunched every second
// tick at 25 units per second. Per tick every guard makes one overlap-sphere
// query (radius 11, up to 150 results), one ray to the hero (length 11), nine
// cone rays over 75 degrees (length 7.5, walls only) and rebuilds its view fan
// (10 vertices, 8 triangles).
//
// Stress/N times one physics tick (a frame of exactly one fixed step);
// StressFrame/N a whole 1/40 s frame (one or two ticks). Both report the
// median besides Google Benchmark's mean, and the heap allocations per tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "platform/core/AllocationCount.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace sl::bench {

namespace {
constexpr float kCorridor = 21.0f;
constexpr float kHeroSpeed = 9.5f;
constexpr float kGuardSpeed = 3.2f;
constexpr float kBulletSpeed = 25.0f;
constexpr int kBullets = 50;
constexpr int kConeRays = 9;
constexpr float kConeDegrees = 75.0f;
}  // namespace

// Walks the corridor square, corner to corner, counter-clockwise.
class StressHero : public Component {
    SL_COMPONENT(StressHero)
public:
    void fixedUpdate() override {
        static const Vec3 corners[4] = {{kCorridor, 0, kCorridor}, {-kCorridor, 0, kCorridor},
                                        {-kCorridor, 0, -kCorridor}, {kCorridor, 0, -kCorridor}};
        Vec3 to = corners[next] - transform().position();
        to.y = 0;
        if (glm::length(to) < 0.5f) {
            next = (next + 1) % 4;
            to = corners[next] - transform().position();
            to.y = 0;
        }
        const float step = kHeroSpeed * Time::fixedDeltaTime();
        if (glm::length(to) > 1e-4f) mover->move(glm::normalize(to) * std::min(step, glm::length(to)));
    }
    CharacterController* mover = nullptr;
    int next = 0;
};

// A guard's per-tick view work and its patrol between two points.
class StressGuard : public Component {
    SL_COMPONENT(StressGuard)
public:
    void fixedUpdate() override {
        const Vec3 eye = transform().position() + Vec3(0, 1.2f, 0);
        found = Physics::overlapSphere(eye, 11.0f, buffer, 150);
        RaycastHit hit;
        const Vec3 toHero = hero->position() + Vec3(0, 0.9f, 0) - eye;
        seesHero = Physics::raycast(eye, toHero, &hit, 11.0f, Layers::kAll, false) && hit.transform() == hero;

        fan->clear();
        fan->vertices.push_back(Vec3(0.0f));
        const Vec3 forward = transform().forward();
        for (int i = 0; i < kConeRays; ++i) {
            const float turn = glm::radians(-kConeDegrees / 2 + kConeDegrees * float(i) / float(kConeRays - 1));
            const Vec3 dir(forward.x * std::cos(turn) - forward.z * std::sin(turn), 0,
                           forward.x * std::sin(turn) + forward.z * std::cos(turn));
            float reach = 7.5f;
            if (Physics::raycast(eye, dir, &hit, 7.5f, walls, false)) reach = hit.distance;
            fan->vertices.push_back(dir * reach);
        }
        for (std::uint32_t i = 1; i < kConeRays; ++i) {
            fan->indices.push_back(0);
            fan->indices.push_back(i);
            fan->indices.push_back(i + 1);
        }
        fan->markChanged();

        if (agent->hasPath() && agent->remainingDistance() < 0.5f) {
            toB = !toB;
            agent->setDestination(toB ? b : a);
        }
    }
    Transform* hero = nullptr;
    NavMeshAgent* agent = nullptr;
    Layers::Mask walls = 0;
    Vec3 a{0.0f}, b{0.0f};
    bool toB = true;
    std::shared_ptr<Mesh> fan = std::make_shared<Mesh>();
    Collider* buffer[150] = {};
    int found = 0;
    bool seesHero = false;
};

// The bullet pool: every second tick the oldest bullet leaves the hero again.
class StressGun : public Component {
    SL_COMPONENT(StressGun)
public:
    void fixedUpdate() override {
        if (++tick % 2) return;
        Rigidbody* b = bullets[size_t(oldest)];
        oldest = (oldest + 1) % kBullets;
        const float a = float(tick) * 0.7f;
        b->transform().setPosition(hero->position() + Vec3(0, 1.2f, 0));
        b->setVelocity(Vec3(std::sin(a), 0, std::cos(a)) * kBulletSpeed);
    }
    Transform* hero = nullptr;
    std::vector<Rigidbody*> bullets;
    int oldest = 0;
    long tick = 0;
};

SL_REGISTER(StressHero) {}
SL_REGISTER(StressGuard) {}
SL_REGISTER(StressGun) {}

namespace {

struct StressWorld {
    explicit StressWorld(int guards) {
        Time::reset();
        scene.makeCurrent();
        GameObject& level = scene.createObject("Level");
        GameObject& floor = scene.createObject("Floor", &level.transform());
        floor.setLayerByName("Ground");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {60, 1, 120};
        floor.addComponent<NavMeshSource>();

        // 8 x 18 slots off the corridors; 100 of them, picked from a fixed seed.
        std::vector<Vec3> slots;
        for (int col = 0; col < 10; ++col)
            for (int row = 0; row < 20; ++row) {
                const Vec3 at(-27.0f + 6.0f * float(col), 1.0f, -57.0f + 6.0f * float(row));
                if (std::abs(std::abs(at.x) - kCorridor) < 0.1f || std::abs(std::abs(at.z) - kCorridor) < 0.1f) continue;
                slots.push_back(at);
            }
        std::mt19937 rng(20);
        std::shuffle(slots.begin(), slots.end(), rng);
        for (int i = 0; i < 100; ++i) {
            GameObject& w = scene.createObject("Wall", &level.transform());
            w.setLayerByName("Wall");
            w.transform().setPosition(slots[size_t(i)]);
            w.addComponent<BoxCollider>().size = {1, 2, 4};
            w.addComponent<NavMeshSource>().walkable = false;
        }
        NavigationWorld::of(scene).build(level);

        GameObject& heroObject = scene.createObject("Hero");
        heroObject.setLayerByName("Player");
        heroObject.transform().setPosition({kCorridor, 0.0f, kCorridor - 1.0f});
        auto& mover = heroObject.addComponent<CharacterController>();
        mover.radius = 0.5f;
        mover.height = 1.8f;
        mover.center = {0, 0.9f, 0};
        heroObject.addComponent<StressHero>().mover = &mover;

        // Guards patrol between two free slots' corners, anywhere in the level.
        std::uniform_real_distribution<float> x(-29.0f, 29.0f), z(-59.0f, 59.0f);
        const Layers::Mask walls = Layers::mask({"Wall"});
        auto freePoint = [&] {
            for (;;) {
                Vec3 p(x(rng), 0, z(rng));
                if (std::fmod(std::abs(p.x + 30.0f), 6.0f) < 2.0f && std::fmod(std::abs(p.z + 60.0f), 6.0f) < 1.0f)
                    return p;
            }
        };
        for (int i = 0; i < guards; ++i) {
            GameObject& g = scene.createObject("Guard");
            g.setLayerByName("enemy");
            g.transform().setPosition(freePoint());
            g.addComponent<Rigidbody>().isKinematic = true;
            auto& body = g.addComponent<BoxCollider>();
            body.size = {0.8f, 1.8f, 0.8f};
            body.center = {0, 0.9f, 0};
            auto& agent = g.addComponent<NavMeshAgent>();
            agent.speed = kGuardSpeed;
            auto& guard = g.addComponent<StressGuard>();
            guard.hero = &heroObject.transform();
            guard.agent = &agent;
            guard.walls = walls;
            guard.a = g.transform().position();
            guard.b = freePoint();
            agent.setDestination(guard.b);
        }

        GameObject& gunObject = scene.createObject("Gun");
        auto& gun = gunObject.addComponent<StressGun>();
        gun.hero = &heroObject.transform();
        for (int i = 0; i < kBullets; ++i) {
            GameObject& b = scene.createObject("Bullet");
            b.setLayerByName("bulletignore");
            b.transform().setPosition({-28.0f + float(i), 0.3f, 59.0f});
            b.addComponent<SphereCollider>().radius = 0.1f;
            auto& body = b.addComponent<Rigidbody>();
            body.useGravity = false;
            gun.bullets.push_back(&body);
        }
        // Past start-up: bodies built, paths found, every bullet launched once.
        for (int i = 0; i < 2 * kBullets + 20; ++i) scene.runFrame(Time::fixedDeltaTime());
    }
    Scene scene{"stress"};
};

StressWorld& world(int guards) {
    static std::map<int, std::unique_ptr<StressWorld>> worlds;
    auto& w = worlds[guards];
    if (!w) w = std::make_unique<StressWorld>(guards);
    w->scene.makeCurrent();
    return *w;
}

void run(benchmark::State& state, float frameSeconds) {
    log::setSink([](log::Level, const std::string&) {});
    StressWorld& w = world(int(state.range(0)));
    std::vector<double> times;
    times.reserve(1 << 16);
    const double ticksBefore = Time::fixedTime();
    const std::uint64_t allocsBefore = allocations::count;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.scene.runFrame(frameSeconds);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        if (times.size() < times.capacity()) times.push_back(s);
    }
    const double ticks = std::max(1.0, std::round((Time::fixedTime() - ticksBefore) / Time::fixedDeltaTime()));
    const std::uint64_t allocs = allocations::count - allocsBefore;
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
    state.counters["ticks_per_frame"] = ticks / double(state.iterations());
    state.counters["allocs_per_tick"] = double(allocs) / ticks;
    log::setSink(nullptr);
}

void Stress(benchmark::State& state) { run(state, Time::fixedDeltaTime()); }
void StressFrame(benchmark::State& state) { run(state, 1.0f / 40.0f); }

BENCHMARK(Stress)->Arg(20)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StressFrame)->Arg(20)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
