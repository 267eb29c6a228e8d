// Enumerations of the game as their names ("Running", "Archer"), from the names the game gives
// them for its templates (ENGINE_ENUM_NAMES), for scripts and snapshots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/fields.h"

namespace app {

template <typename E>
std::string EnumText(E value) {
    constexpr auto& names = engine::EnumNames<E>::names;
    const auto index = static_cast<size_t>(value);
    return index < std::size(names) ? std::string(names[index]) : std::to_string(index);
}

template <typename E>
std::optional<E> EnumFromText(std::string_view text) {
    constexpr auto& names = engine::EnumNames<E>::names;
    for (size_t i = 0; i < std::size(names); ++i) {
        if (names[i] == text) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// "Knight", "Archer", ... in a message: every name, quoted, separated by " | ".
template <typename E>
std::string EnumChoices() {
    std::string out;
    for (std::string_view name : engine::EnumNames<E>::names) {
        out += (out.empty() ? "\"" : " | \"") + std::string(name) + "\"";
    }
    return out;
}

}  // namespace app
