// Game clock. The frame loop (Scene::runFrame) is the only writer.
//
// deltaTime is the scaled time of the current frame; inside physics ticks it
// reads the fixed step instead. Game time stops at timeScale 0.
//
// The values live in the running engine context (EngineContext), so every
// scene and every test starts from a fresh clock; `Time::deltaTime()` reads
// and writes the current context's.
#pragma once

namespace sl {

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled, seconds
    float unscaledDeltaTime = 0.0f;  // seconds
    float fixedDeltaTime = 0.02f;    // physics step, seconds
    double time = 0.0;               // scaled game time since start, seconds
    double unscaledTime = 0.0;       // real time since start, seconds
    double fixedTime = 0.0;          // game time of the last physics tick
    long frameCount = 0;
    float maximumDeltaTime = 0.1f;   // frame time cap, seconds
    bool inFixedStep = false;
};

// Frame pacing the game asks for; the window loop honours them.
struct ApplicationState {
    int targetFrameRate = -1;  // -1: as fast as vsync allows
    int vSyncCount = 1;
    bool quitRequested = false;
};

// The current engine context's (EngineContext.cpp).
TimeState& timeState();
ApplicationState& applicationState();

struct Time {
    static float& timeScale() { return timeState().timeScale; }
    static float& deltaTime() { return timeState().deltaTime; }
    static float& unscaledDeltaTime() { return timeState().unscaledDeltaTime; }
    static float& fixedDeltaTime() { return timeState().fixedDeltaTime; }
    static double& time() { return timeState().time; }
    static double& unscaledTime() { return timeState().unscaledTime; }
    static double& fixedTime() { return timeState().fixedTime; }
    static long& frameCount() { return timeState().frameCount; }
    static float& maximumDeltaTime() { return timeState().maximumDeltaTime; }
    static bool& inFixedStep() { return timeState().inFixedStep; }

    // Back to the start of a session; the fixed step and the frame cap stay.
    static void reset() {
        TimeState& s = timeState();
        s.timeScale = 1.0f;
        s.deltaTime = s.unscaledDeltaTime = 0.0f;
        s.time = s.unscaledTime = s.fixedTime = 0.0;
        s.frameCount = 0;
        s.inFixedStep = false;
    }
};

struct Application {
    static int& targetFrameRate() { return applicationState().targetFrameRate; }
    static int& vSyncCount() { return applicationState().vSyncCount; }
    static bool& quitRequested() { return applicationState().quitRequested; }
    static void quit() { applicationState().quitRequested = true; }
};

}  // namespace sl
