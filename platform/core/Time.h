// Game clock. The frame loop (Scene::runFrame) is the only writer.
//
// deltaTime is the scaled time of the current frame; inside physics ticks it
// reads the fixed step instead. Game time stops at timeScale 0.
#pragma once

namespace sl {

struct Time {
    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0.0f;          // scaled, seconds
    static inline float unscaledDeltaTime = 0.0f;  // seconds
    static inline float fixedDeltaTime = 0.02f;    // physics step, seconds
    static inline double time = 0.0;               // scaled game time since start, seconds
    static inline double unscaledTime = 0.0;       // real time since start, seconds
    static inline double fixedTime = 0.0;          // game time of the last physics tick
    static inline long frameCount = 0;
    static inline float maximumDeltaTime = 0.1f;   // frame time cap, seconds
    static inline bool inFixedStep = false;

    static void reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = fixedTime = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

// Frame pacing the game asks for; the window loop honours them.
struct Application {
    static inline int targetFrameRate = -1;  // -1: as fast as vsync allows
    static inline int vSyncCount = 1;
    static inline bool quitRequested = false;
    static void quit() { quitRequested = true; }
};

}  // namespace sl
