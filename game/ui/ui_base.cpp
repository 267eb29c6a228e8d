/*
 * Gives screens their depth and empty default hooks. The depth is not stored separately but read
 * from and written to the canvas, so the order UIManager compares is the one the canvas sorts by.
 */
#include "game/ui/ui_base.h"

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace inkhold {
namespace {
engine::Canvas& canvasOf(const UIBase& screen) {
    engine::Canvas* canvas = screen.Owner().GetComponent<engine::Canvas>();
    // Only a canvas on the screen's own object counts, not one on a child.
    if (canvas == nullptr) {
        throw engine::EngineError("screen \"" + screen.Owner().Name() +
                                  "\" has no canvas on its own object");
    }
    return *canvas;
}
}  // namespace

int UIBase::Depth() const {
    return canvasOf(*this).sortingOrder;
}
void UIBase::SetDepth(int depth) {
    canvasOf(*this).sortingOrder = depth;
}
void UIBase::Init() {
    canvasOf(*this).overrideSorting = true;
}
void UIBase::OnOpen(const std::vector<std::any>&) {}
void UIBase::OnClose(const std::vector<std::any>&) {}
void UIBase::OnRefresh() {}

}  // namespace inkhold
