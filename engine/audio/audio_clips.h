// Audio clips by resource path: "Audios/click" is Resources/Audios/click.wav or, failing that,
// Resources/Audios/click.synth.json (rendered when loaded). Loaded once and cached by file for the
// run (the reset empties the cache). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::AudioClips {

// The clip at that path; null with a logged error when it is missing or damaged.
AudioClipPtr Load(std::string_view resourcePath);
// The same, throwing ContentError (naming the file and where in it) instead of logging.
AudioClipPtr LoadOrThrow(std::string_view resourcePath);

// Content check: every "*.wav" and "*.synth.json" under Resources/ of the current assets root.
std::vector<std::string> CheckAll();
void ClearCache();

}  // namespace engine::AudioClips
