#include "engine/ui/screen_preparation.h"

#include <memory>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::Ui {
namespace {

std::vector<UiDrawItem>& kept() {
    static std::vector<UiDrawItem> items;
    return items;
}

// A screen's hidden parts are often what the game shows as it opens it (the items of a list
// copied from a hidden one, a badge): laid out too, they are drawn ahead as well. What stays
// hidden costs only its rasters, dropped once the screen is up.
void showAll(Object& object) {
    object.SetActive(true);
    for (Object* child : object.GetTransform().Children()) {
        showAll(*child);
    }
}

}  // namespace

bool PrepareScreen(const Object& canvasTemplate, const Object& screenTemplate) {
    std::unique_ptr<Object> root;
    try {
        root = CopyPrototype(canvasTemplate);
        Object& screen = CopyPrototypeUnder(screenTemplate, *root);
        // As a screen opens on its canvas: over the whole of it, at its own scale.
        if (auto* rect = screen.GetComponent<RectTransform>()) {
            rect->StretchOverParent();
        }
        screen.GetTransform().SetLocalScale(Vec3::One());
        showAll(screen);
    } catch (const EngineError& e) {
        Log::Error(Str("ui: the screen \"", screenTemplate.Name(),
                       "\" cannot be laid out ahead: ", e.what()));
        return false;
    }
    auto* canvas = root->GetComponent<Canvas>();
    if (canvas == nullptr) {
        Log::Error(Str("ui: the screen \"", screenTemplate.Name(),
                       "\" cannot be laid out ahead: \"", canvasTemplate.Name(),
                       "\" has no Canvas"));
        return false;
    }
    std::vector<UiDrawItem> items = CollectDrawListOutsideWorld(*canvas);
    std::vector<UiDrawItem>& list = kept();
    for (UiDrawItem& item : items) {
        item.object = nullptr;
        list.push_back(std::move(item));
    }
    return true;
}

std::vector<UiDrawItem> TakeItemsToPrepare() {
    return std::exchange(kept(), {});
}

void ForgetScreensToPrepare() {
    kept().clear();
}

}  // namespace engine::Ui
