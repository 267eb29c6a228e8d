// What the level flow asks of the battle and of the screens, which sit above it: empty the unit
// registry, empty the arrow pool, open a screen, tell the main scene's showcase of a new unit
// level. InstallGame fills them once per process (they outlive resets); the flow calls them in
// the order its steps name them. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace inkhold {

struct FlowHooks {
    std::function<void()> clearUnits;
    std::function<void()> clearArrowPool;
    std::function<void(const std::string& screen)> openScreen;
    std::function<void()> unitLevelChanged;

    static void Install(FlowHooks hooks);
    static const FlowHooks& Get();
};

}  // namespace inkhold
