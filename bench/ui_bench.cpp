// The UI's cost per frame on a busy screen: 2,000 elements (cards in a grid, each with a row of
// icons and a label) laid out and hit-tested, dispatched with a moving pointer through the frame
// loop, and turned into a draw list. Reported as time per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace {

using engine::Object;

constexpr int kCards = 100;
constexpr int kIconsPerCard = 17;  // + card, icon row and label: 20 elements a card

Object& element(const std::string& name, Object& parent, engine::Vec2 size) {
    Object& o = engine::World::Get().CreateObject(name);
    o.SetParent(&parent, engine::Placement::KeepLocal);
    o.AddComponent<engine::RectTransform>()->sizeDelta = size;
    return o;
}

// Builds the screen and returns how many UI elements it holds.
int buildScreen() {
    engine::Log::SetConsoleEnabled(false);
    engine::Ui::Install();
    engine::Runtime::ResetAll();
    Object& canvas = engine::World::Get().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    Object& grid = element("Grid", canvas, {1040, 1880});
    auto* layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {200, 180};
    layout->spacing = {8, 8};
    int count = 2;
    for (int c = 0; c < kCards; ++c) {
        Object& card = element("Card" + std::to_string(c), grid, {200, 180});
        card.AddComponent<engine::Image>();
        card.AddComponent<engine::Button>();
        Object& row = element("Icons", card, {190, 40});
        row.AddComponent<engine::HorizontalLayoutGroup>()->spacing = 1;
        for (int i = 0; i < kIconsPerCard; ++i) {
            element("Icon", row, {10, 10}).AddComponent<engine::Image>()->color = {1, 0.5f, 0};
        }
        auto* label = element("Label", card, {180, 60}).AddComponent<engine::Text>();
        label->text = "Card " + std::to_string(c) + "\nLevel " + std::to_string(c % 7);
        label->fontSize = 24;
        count += 3 + kIconsPerCard;
    }
    return count;
}

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    const int elements = buildScreen();
    float x = 0;
    for (auto _ : state) {
        const auto& placed = engine::Ui::UpdateLayout();
        x = x > 1080 ? 0 : x + 7;
        benchmark::DoNotOptimize(engine::Ui::TopmostGraphicAt(placed, {x, 960}));
    }
    state.counters["elements"] = elements;
    engine::Runtime::ResetAll();
}

void BM_UiFrameWithMovingPointer(benchmark::State& state) {
    const int elements = buildScreen();
    engine::FrameLoop::RunFrame(1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        x = x > 1080 ? 0 : x + 7;
        engine::Pointer::QueueMove({x, 960});
        engine::FrameLoop::RunFrame(1.0 / 60);
    }
    state.counters["elements"] = elements;
    engine::Runtime::ResetAll();
}

void BM_UiDrawList(benchmark::State& state) {
    const int elements = buildScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Ui::CollectDrawList());
    }
    state.counters["elements"] = elements;
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameWithMovingPointer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
