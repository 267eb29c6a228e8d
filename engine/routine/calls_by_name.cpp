/*
 * Runs component methods looked up by name in three ways: at once on an object, after a delay in
 * game time, or from a queue of text messages addressed by object name. Delayed calls and messages
 * wait in two static lists until FireDue and DeliverQueued take out a batch and run it, so work
 * added by a running method waits for the next pass. Both end in the same guarded call, where an
 * exception is logged and the rest of the batch goes on. The message queue is behind a mutex,
 * while the list of delayed calls has no lock and must stay on one thread.
 */
#include "engine/routine/calls_by_name.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/walk_copy.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

bool callOne(Component& c, const MethodTable::Invoker& invoker, std::string_view method,
             const MethodArg& arg) {
    try {
        invoker(c, arg);
        return true;
    } catch (const std::exception& e) {
        Log::Error(
            Str(method, " of ", c.TypeName(), " on \"", c.Owner().Name(), "\" failed: ", e.what()));
    } catch (...) {
        Log::Error(Str(method, " of ", c.TypeName(), " on \"", c.Owner().Name(),
                       "\" failed with an unknown error"));
    }
    return false;
}

// Holds a weak handle, so a waiting call doesn't keep its component alive; the handle reads null
// once the component is gone.
struct DelayedCall {
    Ref<Component> target;
    std::string method;
    double dueTime;
};
std::vector<DelayedCall>& delayed() {
    static std::vector<DelayedCall> list;
    return list;
}

struct QueuedMessage {
    std::string objectName;
    std::string method;
    std::string text;
};
struct MessageQueue {
    std::mutex mutex;
    std::vector<QueuedMessage> queue;
};
MessageQueue& messages() {
    static MessageQueue q;
    return q;
}
}  // namespace

// Returns how many components publish the method, counting those whose call threw: with two
// publishers of which one throws, the result is 2. Zero therefore means that nobody publishes it.
int CallByName(Object& object, std::string_view method, const MethodArg& arg) {
    int called = 0;
    // Ref-guarded walk: a method may add or destroy components.
    WalkCopy<Component> copy;
    std::vector<Ref<Component>>& components = copy.List();
    for (const auto& c : object.Components()) {
        components.emplace_back(c.get());
    }
    // Each handle is resolved just before its call, so a component destroyed by an earlier one is
    // skipped; one added during the walk isn't in the copy and isn't called.
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (c == nullptr || c->Methods() == nullptr) {
            continue;
        }
        if (const MethodTable::Invoker* invoker = c->Methods()->Find(method)) {
            callOne(*c, *invoker, method, arg);
            ++called;
        }
    }
    return called;
}

namespace DelayedCalls {
void Invoke(Component& target, std::string_view method, double delaySeconds) {
    if (target.Methods() == nullptr || target.Methods()->Find(method) == nullptr) {
        Log::Error(Str("cannot call \"", method, "\" later: ", target.TypeName(), " on \"",
                       target.Owner().Name(), "\" publishes no such method"));
        return;
    }
    // A negative delay counts as zero: -2 at game time 5 is due at 5. Even then the method runs in
    // FireDue, never inside Invoke.
    delayed().push_back({Ref<Component>(&target), std::string(method),
                         Time::GameTime() + std::max(0.0, delaySeconds)});
}

void CancelAll(const Component& target) {
    auto& list = delayed();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const DelayedCall& d) { return d.target.get() == &target; }),
               list.end());
}

bool IsPending(const Component& target, std::string_view method) {
    return std::any_of(delayed().begin(), delayed().end(), [&](const DelayedCall& d) {
        return d.target.get() == &target && d.method == method;
    });
}

// Includes calls whose target has died, until the next FireDue drops them.
size_t PendingCount() {
    return delayed().size();
}

std::vector<PendingCall> Pending() {
    std::vector<PendingCall> out;
    for (const DelayedCall& d : delayed()) {
        const Component* target = d.target.get();
        out.push_back({target ? target->Owner().Name() : std::string(),
                       target ? std::string(target->TypeName()) : std::string(), d.method,
                       d.dueTime, target != nullptr});
    }
    return out;
}

void FireDue() {
    // Sums of frame deltas are not exact; a call that is due within rounding is due.
    const double now = Time::GameTime() + 1e-7;
    // Take the due calls out first: a call may schedule or cancel others.
    std::vector<DelayedCall> due;
    auto& list = delayed();
    // Calls run in the order they were scheduled, not by due time: if A is due at 2.0 and B at
    // 1.5, a pass at 2.0 runs A first. Dead targets count as due so that they leave the list.
    auto firstNotDue = std::stable_partition(list.begin(), list.end(), [&](const DelayedCall& d) {
        return d.dueTime <= now || !d.target.alive();
    });
    due.assign(std::make_move_iterator(list.begin()), std::make_move_iterator(firstNotDue));
    list.erase(list.begin(), firstNotDue);
    for (const DelayedCall& call : due) {
        Component* target = call.target.get();
        if (target == nullptr) {
            continue;  // its object is gone: the call is dropped
        }
        // The method table needs no null check because Invoke queues only targets that have one.
        if (const MethodTable::Invoker* invoker = target->Methods()->Find(call.method)) {
            callOne(*target, *invoker, call.method, MethodArg{});
        }
    }
}

void Reset() {
    delayed().clear();
}
}  // namespace DelayedCalls

namespace Messages {
void Send(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(messages().mutex);
    messages().queue.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void DeliverQueued() {
    std::vector<QueuedMessage> batch;
    {
        // The lock covers just the swap. Holding it during delivery would deadlock a method that
        // calls Send, as the mutex isn't recursive.
        std::lock_guard lock(messages().mutex);
        batch.swap(messages().queue);
    }
    for (const QueuedMessage& m : batch) {
        Object* target = World::Get().Find(m.objectName);
        if (target == nullptr) {
            Log::Error(Str("message \"", m.method, "\" for unknown object \"", m.objectName, "\""));
            continue;
        }
        if (CallByName(*target, m.method, MethodArg{m.text}) == 0) {
            Log::Error(Str("message \"", m.method, "\": no component of \"", m.objectName,
                           "\" publishes it"));
        }
    }
}

void Reset() {
    std::lock_guard lock(messages().mutex);
    messages().queue.clear();
}
}  // namespace Messages

}  // namespace engine
