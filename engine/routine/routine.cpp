/*
 * Keeps the started coroutines in one table and steps them. A co_await stores in the promise what
 * the routine waits for; Start runs the first step at once, and ResumeDue later compares that wait
 * with the clocks or the operation and resumes what is due. Finishing or stopping only marks an
 * entry: removeFinished destroys its frame once no pass walks the table and the routine itself is
 * not being stepped. The table has no lock, so all of this belongs to one thread.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::NextFrame;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
    waitKind = WaitKind::GameTime;
    // The deadline is absolute: WaitSeconds{2.5} awaited at game time 10.0 stores 12.5, so isDue
    // needs only the current clock.
    waitUntil = Time::GameTime() + wait.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds wait) {
    waitKind = WaitKind::RealTime;
    waitUntil = Time::RealTimeSinceStartup() + wait.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(AsyncOperationPtr op) {
    waitKind = WaitKind::Operation;
    operation = std::move(op);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner, so it is destroyed before the handle is
        // overwritten. The self-assignment test keeps that from destroying the frame being moved.
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Still set only if the routine was never released to Start. Such a frame is suspended at its
    // beginning, so none of its body has run.
    if (handle_) {
        handle_.destroy();
    }
}

namespace {
// One started routine. The entry owns the coroutine frame from Start until removeFinished or Reset
// destroys it.
struct Running {
    uint64_t id;
    Ref<Behaviour> host;
    Routine::Handle handle;
    bool stopped = false;
    // True while the coroutine is on the call stack. Destroying its frame then would be undefined
    // behaviour, so removeFinished passes over it.
    bool resuming = false;
};

struct RoutineTable {
    std::vector<Running> entries;
    // Starts at 1, so a default RoutineHandle (id 0) matches no entry.
    uint64_t nextId = 1;
    bool inPass = false;  // entries are only erased outside ResumeDue's walk
};
RoutineTable& table() {
    static RoutineTable t;
    return t;
}

// Sums of frame deltas are not exact; a wait that is due within rounding is due.
constexpr double kTimeEpsilon = 1e-7;

bool isDue(const Routine::promise_type& p) {
    switch (p.waitKind) {
        case Routine::WaitKind::NextFrame:
            return true;
        case Routine::WaitKind::GameTime:
            // Ten additions of 0.1 give 0.9999999999999999; without the epsilon a wait until 1.0
            // would take one more frame.
            return Time::GameTime() + kTimeEpsilon >= p.waitUntil;
        case Routine::WaitKind::RealTime:
            return Time::RealTimeSinceStartup() + kTimeEpsilon >= p.waitUntil;
        case Routine::WaitKind::Operation:
            // A null operation counts as over, and so does a failed one; the routine itself has to
            // look at the outcome.
            return !p.operation || p.operation->isDone || p.operation->failed;
    }
    return true;
}

// Runs one step; true when the routine has finished (normally or by failing).
bool step(uint64_t id, Routine::Handle handle, const Ref<Behaviour>& host) {
    handle.resume();
    if (!handle.done()) {
        return false;
    }
    // An exception in the body does not leave resume(): the promise stores it. It can be read here
    // because the final suspend keeps the finished frame alive.
    if (std::exception_ptr error = handle.promise().error) {
        std::string where = host ? Str(host->TypeName(), " on \"", host->Owner().Name(), "\"")
                                 : std::string("a removed host");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(Str("routine ", id, " of ", where, " failed: ", e.what()));
        } catch (...) {
            Log::Error(Str("routine ", id, " of ", where, " failed with an unknown error"));
        }
    }
    return true;
}

// The pointer holds only until the table grows or is swept, so callers search again after running
// a step.
Running* find(uint64_t id) {
    for (Running& r : table().entries) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

void removeFinished() {
    // ResumeDue walks by index; erasing entry 0 while it is at entry 1 would shift the rest and
    // make it skip one. It sweeps after its walk instead.
    if (table().inPass) {
        return;
    }
    auto& entries = table().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](Running& r) {
                                     if (!r.stopped || r.resuming) {
                                         return false;
                                     }
                                     r.handle.destroy();
                                     return true;
                                 }),
                  entries.end());
}
}  // namespace

namespace Routines {

RoutineHandle Start(Behaviour& host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    uint64_t id = table().nextId++;
    table().entries.push_back({id, Ref<Behaviour>(&host), handle});
    Running* entry = find(id);
    // Set before the first step so that a sweep set off by that step, such as StopAll on the same
    // host, leaves this entry in place for the lookup below.
    entry->resuming = true;
    bool finished = step(id, handle, entry->host);
    entry = find(id);  // the first step may have started other routines
    entry->resuming = false;
    if (finished) {
        entry->stopped = true;
    }
    if (entry->stopped) {
        removeFinished();
    }
    return {id};
}

// An unknown or ended id does nothing. A routine that stops itself runs on to its next co_await
// and is destroyed afterwards.
void Stop(RoutineHandle handle) {
    if (Running* r = find(handle.id)) {
        r->stopped = true;
        removeFinished();
    }
}

void StopAll(const Behaviour& host) {
    for (Running& r : table().entries) {
        if (r.host.get() == &host) {
            r.stopped = true;
        }
    }
    removeFinished();
}

bool IsRunning(RoutineHandle handle) {
    Running* r = find(handle.id);
    // A stopped entry may still be in the table waiting for the sweep, so being found is not
    // enough.
    return r != nullptr && !r->stopped;
}

size_t RunningCount() {
    return static_cast<size_t>(std::count_if(table().entries.begin(), table().entries.end(),
                                             [](const Running& r) { return !r.stopped; }));
}

std::vector<RunningRoutine> RunningList() {
    std::vector<RunningRoutine> out;
    for (const Running& r : table().entries) {
        if (r.stopped) {
            continue;
        }
        const Routine::promise_type& p = r.handle.promise();
        const Behaviour* host = r.host.get();
        out.push_back({r.id, host ? std::string(host->TypeName()) : std::string(),
                       host ? host->Owner().Name() : std::string(), p.waitKind, p.waitUntil,
                       p.operation ? p.operation->what : std::string()});
    }
    return out;
}

void ResumeDue() {
    auto& entries = table().entries;
    // Routines started during this pass have already run their first step.
    const size_t count = entries.size();
    table().inPass = true;
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].stopped) {
            continue;
        }
        Behaviour* host = entries[i].host.get();
        if (host == nullptr) {
            // Marked rather than erased, since the walk is still going on; the sweep at the end
            // destroys the frame.
            entries[i].stopped = true;
            continue;
        }
        // A host on its way out takes its routines with it at the end of the frame.
        if (host->IsDestroying() || host->Owner().IsDestroying() ||
            !host->Owner().ActiveInHierarchy() || !isDue(entries[i].handle.promise())) {
            // The deadline does not move meanwhile: a wait until 12.5 on an object inactive from
            // 11 to 20 is resumed by the first pass that finds it active.
            continue;
        }
        uint64_t id = entries[i].id;
        entries[i].resuming = true;
        bool finished = step(id, entries[i].handle, entries[i].host);
        // The step may have started routines and moved the vector's storage. The entry itself is
        // still there, as nothing is erased during a pass.
        Running* entry = find(id);
        entry->resuming = false;
        if (finished) {
            entry->stopped = true;
        }
    }
    table().inPass = false;
    removeFinished();
}

// The id counter is left alone, so a handle kept from the previous run cannot match a routine of
// the next one.
void Reset() {
    for (Running& r : table().entries) {
        r.handle.destroy();
    }
    table().entries.clear();
    table().inPass = false;
}

}  // namespace Routines
}  // namespace engine
