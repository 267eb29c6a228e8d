/*
 * Tracks enabled canvases in a registry and works out how a canvas maps to the screen. Enabled and
 * Disabled keep the registry, from which RootCanvases picks and sorts the roots. Scale, size and
 * area are computed on each call from the root canvas's settings, so a nested canvas answers with
 * its root's numbers.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/ui/safe_area.h"

namespace engine {
namespace {
std::vector<Ref<Canvas>>& registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

Vec2 screenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Scene order of the top object, then the sibling index at each level down.
void hierarchyKey(const Object& object, std::vector<int>& key) {
    // Collected from the object upwards, then reversed: sibling index 1 under scene root 3 gives
    // {3, 1}. Vectors compare element by element, so an ancestor's shorter key sorts before those
    // of its descendants.
    key.clear();
    const Object* o = &object;
    for (; o->Parent() != nullptr; o = o->Parent()) {
        key.push_back(o->GetTransform().SiblingIndex());
    }
    key.push_back(o->SceneRootIndex());
    std::reverse(key.begin(), key.end());
}
}  // namespace

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas it meets, so the last one found, the topmost, wins.
    for (const Object* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return *root;
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
    // A size without area gives 1, which keeps the divisions and logarithms below defined.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // A 2160x1920 screen with a 1080x1920 reference has logarithms 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(LerpFloat(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    Vec2 screen = screenSize();
    if (root.screenFit == CanvasFit::SafeColumn) {
        return Ui::FitScale(screen, Ui::CurrentSafeInsets(), root.referenceResolution);
    }
    return ScaleFactorFor(screen, root.referenceResolution, root.matchWidthOrHeight);
}

Vec2 Canvas::CanvasSize() const {
    return screenSize() * (1.0f / ScaleFactor());
}

UiRect Canvas::CanvasArea() const {
    const Canvas& root = RootCanvas();
    float scale = ScaleFactor();
    if (root.screenFit != CanvasFit::SafeColumn) {
        return {{0, 0}, screenSize() * (1.0f / scale)};
    }
    UiRect column =
        Ui::ControlColumn(screenSize(), Ui::CurrentSafeInsets(), root.referenceResolution);
    return {column.min * (1.0f / scale), column.max * (1.0f / scale)};
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    // Kept between calls, each key with its storage: the layout asks every frame.
    static std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    size_t count = 0;
    for (const Ref<Canvas>& ref : registry()) {
        Canvas* canvas = ref.get();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            if (count == keyed.size()) {
                keyed.emplace_back();
            }
            hierarchyKey(canvas->Owner(), keyed[count].first);
            keyed[count].second = canvas;
            ++count;
        }
    }
    // Entries past `count` are left from an earlier, longer call and may hold stale pointers, so
    // they are neither sorted nor read.
    const auto end = keyed.begin() + static_cast<std::ptrdiff_t>(count);
    std::sort(keyed.begin(), end, [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto it = keyed.begin(); it != end; ++it) {
        out.push_back(it->second);
    }
}

void Canvas::ResetRegistry() {
    registry().clear();
}

void Canvas::Enabled() {
    registry().push_back(this);
}

void Canvas::Disabled() {
    // Also drops references whose canvas no longer exists.
    std::erase_if(registry(), [this](const Ref<Canvas>& r) { return r.get() == this || !r; });
}

}  // namespace engine
