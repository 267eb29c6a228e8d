// Sound recipes: short sounds and tunes described in "X.synth.json", rendered to mono samples
// when first loaded (audio_clips.h). Rendering is deterministic: the same recipe gives the same
// samples on every run (noise comes from a seeded generator). Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace engine {

// The recipe format:
//   {"sampleRate": 22050, "length": 0.3, "gain": 1, "loop": false,
//    "voices": [
//      {"type": "tone", "waveform": "square", "frequency": 880, "slideTo": 440, "start": 0,
//       "length": 0.1, "gain": 0.4,
//       "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.05}},
//      {"type": "noise", "frequency": 3000, "gain": 0.2, "seed": 7},
//      {"type": "tone", "waveform": "triangle", "notes": ["C4", "E4", "-", "G4"], "step": 0.25}]}
// A frequency is in Hz or a note name ("A4" is 440 Hz, "C#5", "Eb3"). A voice sounds from `start`
// for `length` seconds (default: to the end of the clip), then fades over its release. "notes"
// plays one note per `step` seconds ("-" rests). For noise, the frequency is how often a new
// random value is drawn (default: every sample). With "loop", sound that runs past the end wraps
// to the start so the clip loops without a seam.

enum class Waveform { Sine, Square, Triangle, Saw };

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.05;    // seconds from full level to the sustain level
    double sustain = 0.8;   // level held until the voice's length is over, 0..1
    double release = 0.05;  // seconds to silence after that
};

struct SynthVoice {
    bool noise = false;
    Waveform waveform = Waveform::Sine;
    double frequency = 440;
    double slideTo = 0;  // 0: no slide; else the frequency reached at the end of the length
    double start = 0;
    double length = 0;  // seconds the voice is held
    double gain = 0.5;
    Envelope envelope;
    uint32_t seed = 1;
};

struct SynthRecipe {
    int sampleRate = 22050;
    double length = 1;
    double gain = 1;
    bool loop = false;
    std::vector<SynthVoice> voices;  // a "notes" voice is one SynthVoice per note
};

// Throws ContentError naming `file` and the JSON path of the first problem.
SynthRecipe ParseSynthRecipe(json::View root, const std::string& file);
// round(length × sampleRate) mono samples in -1..1.
std::vector<float> RenderSynth(const SynthRecipe& recipe);

}  // namespace engine
