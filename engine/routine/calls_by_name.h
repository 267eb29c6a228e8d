// Calls that reach a component by the name of a published method (see MethodTable):
//  - delayed calls on game time, dropped when their target is gone;
//  - messages to a scene object by its name, queued from any thread and delivered on the main
//    thread at the frame loop's call step (how the host answers advertisements);
//  - direct calls, used by animation events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/method_table.h"

namespace engine {

class Component;
class Object;

namespace DelayedCalls {
// Calls `method` on `target` once, `delaySeconds` of game time from now (at the first call step at
// or after that time). An unpublished method is logged and nothing is scheduled.
void Invoke(Component& target, std::string_view method, double delaySeconds);
void CancelAll(const Component& target);
bool IsPending(const Component& target, std::string_view method);
size_t PendingCount();
// The calls still to come, in the order they were scheduled (for dumps and the scene tree overlay).
struct PendingCall {
    std::string objectName;
    std::string componentType;
    std::string method;
    double dueTime = 0;  // game time
    bool targetAlive = true;
};
std::vector<PendingCall> Pending();
// The frame loop's call step: fires the due calls in the order they were scheduled.
void FireDue();
void Reset();
}  // namespace DelayedCalls

namespace Messages {
// Queues a call of `method` with `text` on the active object named `objectName`. Thread-safe.
void Send(std::string objectName, std::string method, std::string text);
// Delivers the queued messages in order. An unknown object or a method that no component of the
// object publishes is one logged error; nothing else happens.
void DeliverQueued();
void Reset();
}  // namespace Messages

// Calls `method` on every component of `object` that publishes it, in component order. Returns how
// many were called. A failing method is logged and the others still run.
int CallByName(Object& object, std::string_view method, const MethodArg& arg);

}  // namespace engine
