// Stepped routines: C++20 coroutines hosted by a behaviour. A routine runs at once up to its first
// co_await, then the frame loop resumes it (step "routines") when what it awaits is over:
//   co_await NextFrame{};             the next frame
//   co_await WaitSeconds{s};          s seconds of game time (stops at time scale 0)
//   co_await WaitRealSeconds{s};      s seconds of real time
//   co_await operation;               an AsyncOperationPtr, until it is done (or failed)
// A routine ends with its host: once the host is destroyed, its frame is dropped without resuming.
// While the host's object is inactive the routine waits. Main thread only. Routine bodies should
// take their arguments by value: references to the caller's locals dangle after the first step.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/routine/async_operation.h"

namespace engine {

class Behaviour;

struct NextFrame {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};

class Routine {
public:
    enum class WaitKind { NextFrame, GameTime, RealTime, Operation };

    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double waitUntil = 0;
        AsyncOperationPtr operation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        std::suspend_always await_transform(AsyncOperationPtr operation);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over; the Routine is empty afterwards.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Names one started routine; stays valid (and reports "not running") after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
};

namespace Routines {
// Starts `routine` on `host` and runs it to its first co_await before returning.
RoutineHandle Start(Behaviour& host, Routine routine);
void Stop(RoutineHandle handle);
void StopAll(const Behaviour& host);
bool IsRunning(RoutineHandle handle);
size_t RunningCount();
// The routines not stopped, in the order they started, with what each waits for (for dumps and
// the scene tree overlay).
struct RunningRoutine {
    uint64_t id = 0;
    std::string hostType;    // empty when the host is gone
    std::string objectName;  // the host's object
    Routine::WaitKind waitKind = Routine::WaitKind::NextFrame;
    double waitUntil = 0;       // GameTime, RealTime: the clock's time it waits for
    std::string operationWhat;  // Operation: what it waits for (a scene's name)
};
std::vector<RunningRoutine> RunningList();
// The frame loop's routine step: resumes every routine whose wait is over.
void ResumeDue();
// Drops every routine without resuming it (a fresh run).
void Reset();
}  // namespace Routines

}  // namespace engine
