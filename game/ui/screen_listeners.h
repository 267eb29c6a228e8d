// The screens' answers to the level flow: the end screen of a settled level, the battle
// screen's ink bars after a payment and its cue for a lift that placed nobody. Installed once per
// process by InstallGame; they reach the screens through UIManager, on the main thread.
#pragma once

namespace inkhold {

void InstallScreenListeners();

}  // namespace inkhold
