// Where the game keeps its stored settings and event log on the desktop when no --data-dir is
// given. Reads the environment only; creates nothing (the stores create it when they first write).
#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/inkhold, else $HOME/.local/share/inkhold, else ./inkhold-data. A relative
// $XDG_DATA_HOME or $HOME is ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
