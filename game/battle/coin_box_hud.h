// CoinBoxHud: the bars over the coin boxes, one per standing box, as children of its own UI
// object. The first HUD created while none lives becomes Instance; the bars are copies of Temp
// (a UI element with a filled child "Image"), kept over the box's projected position every frame
// (WorldAnchor). Main thread; UnitManager.ClearUnits clears the bars.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

class CoinBoxHud : public engine::Behaviour {
    ENGINE_COMPONENT(CoinBoxHud)

    // Canvas reference units (scaled with the canvas) between the box's projected position and
    // its bar's pivot.
    static constexpr float kBarOffset = 200;

    static engine::Ref<CoinBoxHud> Instance;

    // The bar template, usually an inactive child of the HUD.
    engine::Ref<engine::Object> Temp;

    void Created() override;

    // A bar for the coin box object `from`, active, over the box.
    void AddHud(engine::Object& from);
    // The fill of the bar of `from` (0 to 1); nothing when it has none.
    void UpdateHud(const engine::Object& from, float v);
    // Destroys the bar of `from`, if it has one.
    void RemoveCoinBoxHud(const engine::Object& from);
    void ClearCoinBoxHuds();

    // The bar of `from`, or null.
    engine::RectTransform* HudOf(const engine::Object& from) const;
    size_t HudCount() const { return mCoinBoxHuds.size(); }

private:
    using Entry = std::pair<engine::Ref<engine::Object>, engine::Ref<engine::RectTransform>>;
    std::vector<Entry>::const_iterator find(const engine::Object& from) const;

    // Box object -> its bar. A handful of boxes at most, so a list serves as the map.
    std::vector<Entry> mCoinBoxHuds;
};

}  // namespace inkhold
