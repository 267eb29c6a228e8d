/*
 * Turns the graphics placed by a layout pass into draw items, one for each and in the same order.
 * Both entry points share the conversion and differ in which layout they run.
 */
#include "engine/ui/draw_list.h"

#include "engine/core/object.h"
#include "engine/ui/layout.h"

namespace engine::Ui {

namespace {
std::vector<UiDrawItem> itemsOf(const std::vector<PlacedGraphic>& placed) {
    std::vector<UiDrawItem> items;
    items.reserve(placed.size());
    for (const PlacedGraphic& p : placed) {
        UiDrawItem& item = items.emplace_back();
        item.object = &p.graphic->Owner();
        item.local = p.node.rect;
        item.toScreen = p.node.ToScreen();
        item.rect = p.screenRect;
        item.color = p.graphic->color;
        item.material = p.graphic->material;
        item.sortingOrder = p.sortingOrder;
        // Runs last, so that the graphic finds the common fields already set when it adds its own
        // content.
        p.graphic->Describe(p, item);
    }
    return items;
}
}  // namespace

std::vector<UiDrawItem> CollectDrawList() {
    return itemsOf(UpdateLayout());
}

std::vector<UiDrawItem> CollectDrawListOutsideWorld(Canvas& rootCanvas) {
    return itemsOf(LayoutOutsideWorld(rootCanvas));
}

}  // namespace engine::Ui
