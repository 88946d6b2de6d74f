#pragma once
// Timed sequences as C++20 coroutines.
//
//   engine::Routine Blink() {
//       while (true) { Show(); co_await engine::WaitForSeconds(0.5f); Hide(); co_await engine::WaitFrame(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. The scheduler resumes waiting routines once per
// frame, after the updates and the navigation step. A routine may await another routine, which
// then runs to its end before the caller goes on; nested routines are resumed from a loop in the
// scheduler, not by chained tail calls, so deep chains of routines that end at once do not grow
// the stack. Make routines member functions or free functions taking parameters: a capturing
// lambda used as a coroutine dangles once the lambda object is gone.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineTask;

// Wait this many seconds of game time; 0 or less waits one frame.
// (The constructors spell out what parenthesised aggregate initialisation does, for tools whose
// compiler predates it.)
struct WaitForSeconds {
    WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
// Wait until the next frame.
struct WaitFrame {};
// Wait until the predicate holds; one that already holds goes on at once.
struct WaitUntil {
    WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(WaitFrame wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
