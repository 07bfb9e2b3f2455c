// A shipped level played by the autoplay bot for the level benchmarks, and
// each level measured in a process of its own.
//
// The bot drives live from the level's first playable frame, with the same
// inputs it plays with in --autoplay (the game is deterministic, so every run
// of a level plays the same frames): the hero runs, guards chase and shoot.
// Its thinking and the checking of its steps happen between frames and are
// never timed or counted; a frame's figures come from FrameStats, which times
// the scene's frame and counts the heap allocations made inside it.
//
// run() fails a level where the measured frames did not show play: the
// hero moved less than kMinTravel, or no projectile flew in any of them.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "GameFixture.h"
#include "app/FrameStats.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/Sight.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace sl::bench {

inline constexpr int kWarmUpFrames = 40;  // the first second of play, left out of the figures
inline constexpr float kMinTravel = 2.0f;  // metres the hero must cover in the measured frames

// What a measured run reports back from its process (plain values only).
struct PlayFigures {
    int frames = 0;          // measured frames
    double travel = 0;       // farthest the hero got from where measuring began, metres
    int projectilesMax = 0;  // most projectiles in flight in one measured frame
    double residentMB = 0, anonymousMB = 0, fileMB = 0, heapMB = 0;
    char error[240] = {};
};

// Resident memory of this process, split into anonymous and file-backed pages.
inline void readResident(PlayFigures& f) {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) f.residentMB = kb / 1024.0;
        else if (key == "RssAnon:" && status >> kb) f.anonymousMB = kb / 1024.0;
        else if (key == "RssFile:" && status >> kb) f.fileMB = kb / 1024.0;
        status.ignore(1 << 12, '\n');
    }
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    f.heapMB = double(m.uordblks + m.hblkhd) / 1048576.0;
#endif
}

inline double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs `body` in a child process and hands back what it wrote into its
// result; false with `error` set when the child did not report.
template <class Result, class Body>
bool inOwnProcess(Result& out, Body&& body, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) return error = "no pipe", false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return error = "no fork", false;
    if (pid == 0) {
        close(fds[0]);
        Result r{};
        body(r);
        const char* p = reinterpret_cast<const char*>(&r);
        size_t left = sizeof r;
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= size_t(n);
        }
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    char* p = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        const ssize_t n = read(fds[0], p + got, sizeof out - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof out) return error = "the level's process stopped without a report", false;
    return true;
}

// Plays one level with the bot. Boot, then run() plays: plain frames up to
// the first playable one, the first second unmeasured, then up to `frames`
// measured frames (fewer when the level ends first). `beforeMeasuring` runs
// once before the first measured frame, `afterFrame` after every measured
// frame, outside its figures.
class LevelPlay {
public:
    explicit LevelPlay(Game& game) : game_(game) {}

    bool run(int frames, app::FrameStats& stats, PlayFigures& out, const std::function<void()>& afterFrame = {},
             const std::function<void()>& beforeMeasuring = {}) {
        std::string error;
        for (int i = 0; i < 40 * 30 && !ready(); ++i) game_.runner.runFrames(1);
        if (!ready()) return fail(out, "the level never became playable");
        long measured = -1;  // frames measured so far; -1 while warming up
        long played = 0;
        Vec3 from{0};
        game_.runner.setAfterFrame([&] {
            ++played;
            if (measured < 0) return;
            ++measured;
            if (afterFrame) afterFrame();
            track(out, from);
        });
        while (measured < frames) {
            Scene* scene = SceneManager::activeScene();
            if (!scene) return fail(out, "the scene went away");
            app::autoplay::Sight s = app::autoplay::look(*scene, &previous_);
            if (s.won || s.lost) break;
            if (measured < 0 && played >= kWarmUpFrames) {
                measured = 0;
                from = s.hero;
                if (beforeMeasuring) beforeMeasuring();
                game_.runner.setStats(&stats);
            }
            const nlohmann::json step = bot_.next(s);
            if (!game_.runner.runStep(step, error)) return fail(out, ("the bot's input failed: " + error).c_str());
            previous_ = std::move(s);
        }
        game_.runner.setStats(nullptr);
        game_.runner.setAfterFrame({});
        out.frames = int(std::max<long>(0, measured));
        if (out.frames == 0) return fail(out, "the level ended before its first measured frame");
        if (out.travel < kMinTravel) return fail(out, "the hero did not move");
        if (out.projectilesMax == 0) return fail(out, "nothing fired");
        return true;
    }

private:
    static bool ready() {
        Scene* scene = SceneManager::activeScene();
        return scene && app::autoplay::look(*scene, nullptr).levelReady;
    }
    static bool fail(PlayFigures& out, const char* why) {
        std::snprintf(out.error, sizeof out.error, "level %s: %s", levelAddress().c_str(), why);
        return false;
    }
    // The hero's travel and the projectiles in flight after a measured frame.
    static void track(PlayFigures& out, Vec3 from) {
        Scene* scene = SceneManager::activeScene();
        if (!scene) return;
        if (game::movement* hero = game::movement::instance.get())
            out.travel = std::max(out.travel, double(glm::length(hero->transform().position() - from)));
        out.projectilesMax = std::max(out.projectilesMax, int(scene->findAllWithTag("bullet").size()));
    }

    Game& game_;
    app::autoplay::Bot bot_;
    app::autoplay::Sight previous_;
};

}  // namespace sl::bench
