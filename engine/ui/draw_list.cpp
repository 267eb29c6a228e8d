#include "engine/ui/draw_list.h"

#include "engine/core/object.h"
#include "engine/ui/layout.h"

namespace engine::Ui {

std::vector<UiDrawItem> CollectDrawList() {
    const std::vector<PlacedGraphic>& placed = UpdateLayout();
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
        p.graphic->Describe(p, item);
    }
    return items;
}

}  // namespace engine::Ui
