// Synth rendering cost: the shipped 8-second background tune rendered from its recipe, as it is
// when first loaded. Reported per sample rendered (items).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/synth_recipe.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"

namespace {

void BM_RenderBackgroundTune(benchmark::State& state) {
    // The content folder sits beside this one in the source tree.
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path().parent_path() /
                                       "assets/Resources/Audios/bgm.synth.json";
    std::optional<std::string> text = engine::Resources::ReadFile(file);
    if (!text) {
        state.SkipWithError("bgm.synth.json cannot be read");
        return;
    }
    engine::json::Document doc = engine::json::Document::Parse(*text, "bgm.synth.json");
    const engine::SynthRecipe recipe = engine::ParseSynthRecipe(doc.Root(), "bgm.synth.json");
    size_t samples = 0;
    for (auto _ : state) {
        std::vector<float> rendered = engine::RenderSynth(recipe);
        samples = rendered.size();
        benchmark::DoNotOptimize(rendered.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

BENCHMARK(BM_RenderBackgroundTune)->Unit(benchmark::kMillisecond);

}  // namespace
