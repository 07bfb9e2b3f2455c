// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Fade() {
//       co_await wait(0.3f);     // 0.3 s of scaled game time
//       co_await nextFrame();    // the next frame's routine phase
//   }
//   startRoutine(Fade());
//
// A routine runs at once up to its first co_await; afterwards the frame loop
// resumes it in the routine phase of a later frame (never the same frame).
// Waits count scaled game time, so at time scale 0 they never end. All routines
// of a component end when its object becomes inactive or is destroyed.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) still has the coroutine library under
// std::experimental, where clang 14 also looks for it.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <utility>

#include "platform/scene/RoutineFrames.h"

namespace sl {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;    // game time at which a wait is over
        long suspendedFrame = 0;  // frame in which it last suspended
        bool waitingTime = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from the routine pool (RoutineFrames.h): no heap allocation in steady play.
        static void* operator new(std::size_t size) { return routine_frames::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::release(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace sl
