/*
 * Keeps the list of reasons that hold the game and tells the clock whether one is left. With
 * "pause" and "hidden" held, releasing "pause" leaves the game suspended until "hidden" goes too.
 */
#include "engine/time/suspension.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time/clock.h"

namespace engine::Suspension {
namespace {
std::vector<std::string>& reasons() {
    static std::vector<std::string> held;
    return held;
}
void apply() {
    Time::SetSuspended(!reasons().empty());
}
}  // namespace

void Hold(std::string_view reason) {
    // A reason is stored once, so a single Release undoes repeated Holds.
    if (!HeldFor(reason)) {
        reasons().emplace_back(reason);
    }
    apply();
}

void Release(std::string_view reason) {
    auto& held = reasons();
    held.erase(std::remove(held.begin(), held.end(), reason), held.end());
    apply();
}

bool Held() {
    return !reasons().empty();
}

bool HeldFor(std::string_view reason) {
    const auto& held = reasons();
    return std::find(held.begin(), held.end(), reason) != held.end();
}

void Reset() {
    reasons().clear();
    apply();
}

}  // namespace engine::Suspension
