/*
 * Turns resource paths into shared clips. LoadOrThrow resolves the path to a file, looks that file
 * up in the cache and only then has loadFile read and decode it; Load is the same with the
 * exception logged. CheckAll calls loadFile directly, so it neither fills the cache nor is
 * answered from it.
 */
#include "engine/audio/audio_clips.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/audio/synth_recipe.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"

namespace engine::AudioClips {
namespace {
constexpr std::string_view kWav = ".wav";
constexpr std::string_view kSynth = ".synth.json";

// Holds loaded clips only: a failed load throws before the insertion, so the next request for it
// tries again.
std::map<std::string, AudioClipPtr, std::less<>>& cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> byFile;
    return byFile;
}

AudioClip loadFile(const std::filesystem::path& file, std::string name) {
    const std::string fileName = file.string();
    std::optional<std::string> bytes = Resources::ReadFile(file);
    if (!bytes) {
        throw ContentError(fileName, "", "cannot be read");
    }
    // Whatever does not end in ".wav" is parsed as a recipe, so callers pass only files with one
    // of the two extensions.
    if (fileName.ends_with(kWav)) {
        return ReadWav(*bytes, fileName, std::move(name));
    }
    json::Document doc = json::Document::Parse(*bytes, fileName);
    SynthRecipe recipe = ParseSynthRecipe(doc.Root(), fileName);
    return AudioClip(std::move(name), recipe.sampleRate, 1, RenderSynth(recipe));
}
}  // namespace

AudioClipPtr LoadOrThrow(std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, {kWav, kSynth});
    if (!file) {
        throw ContentError((Resources::AssetsRoot() / "Resources").string() + "/" +
                               std::string(resourcePath) + "(.wav|.synth.json)",
                           "", "audio clip not found");
    }
    // Keyed by file: paths that resolve to the same file share one clip, which keeps the name it
    // was first loaded under.
    const std::string key = file->string();
    if (auto it = cache().find(key); it != cache().end()) {
        return it->second;
    }
    auto clip = std::make_shared<const AudioClip>(loadFile(*file, std::string(resourcePath)));
    cache().emplace(key, clip);
    return clip;
}

AudioClipPtr Load(std::string_view resourcePath) {
    try {
        // Only an EngineError becomes null; other exceptions, such as running out of memory, pass
        // through.
        return LoadOrThrow(resourcePath);
    } catch (const EngineError& e) {
        Log::Error(Str("audio clip \"", resourcePath, "\": ", e.what()));
        return nullptr;
    }
}

std::vector<std::string> CheckAll() {
    std::vector<std::string> errors;
    const std::filesystem::path resources = Resources::AssetsRoot() / "Resources";
    const std::vector<std::filesystem::path> files = Resources::ListFiles({kWav, kSynth});
    // Each file on its own: with "x.wav" and "x.synth.json" side by side a load by path would
    // only ever see the WAV.
    for (const std::filesystem::path& file : files) {
        try {
            // The clip is dropped at once; only whether decoding or rendering throws matters here.
            loadFile(file, file.lexically_relative(resources).generic_string());
        } catch (const EngineError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

void ClearCache() {
    // Clips still held elsewhere live on through their shared pointers.
    cache().clear();
}

}  // namespace engine::AudioClips
