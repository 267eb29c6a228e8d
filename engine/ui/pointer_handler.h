// PointerHandler: how a behaviour says which pointer events it answers. A behaviour that overrides
// Behaviour's pointer hooks (PointerDown ... DragEnd) also derives from PointerHandler and lists
// those events; the UI event system (and anyone else who dispatches the pointer) looks for the
// nearest object, from the one hit up through its ancestors, whose active and enabled behaviours
// answer the event's kind, and calls every such behaviour on that object in component order.
#pragma once

#include <cstdint>

namespace engine {

enum class PointerEvents : uint16_t {
    None = 0,
    Down = 1 << 0,
    Up = 1 << 1,
    Click = 1 << 2,
    Enter = 1 << 3,
    Exit = 1 << 4,
    DragBegin = 1 << 5,
    DragMove = 1 << 6,
    DragEnd = 1 << 7,
    Drag = DragBegin | DragMove | DragEnd,
};

constexpr PointerEvents operator|(PointerEvents a, PointerEvents b) {
    return static_cast<PointerEvents>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
// True when `set` holds any event of `kinds`.
constexpr bool Answers(PointerEvents set, PointerEvents kinds) {
    return (static_cast<uint16_t>(set) & static_cast<uint16_t>(kinds)) != 0;
}

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual PointerEvents HandledPointerEvents() const = 0;
};

}  // namespace engine
