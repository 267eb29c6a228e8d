/*
 * Keeps a list of pairs, coin-box object and bar, that every other call goes through. AddHud
 * copies Temp under the HUD's object and appends a pair; UpdateHud, RemoveCoinBoxHud and HudOf
 * look the pair up with find, by the box's address. Temp must be set before the first AddHud.
 * Updating or removing a box that has no entry does nothing.
 */
#include "game/battle/coin_box_hud.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/world_anchor.h"

namespace inkhold {

engine::Ref<CoinBoxHud> CoinBoxHud::Instance;

void CoinBoxHud::Created() {
    // A HUD created while Instance is set leaves it alone, so callers going through Instance keep
    // reaching the bars already listed there.
    if (!Instance) {
        Instance = this;
        mCoinBoxHuds.clear();
    }
}

void CoinBoxHud::AddHud(engine::Object& from) {
    if (!Temp) {
        throw engine::EngineError("CoinBoxHud on \"" + Owner().Name() + "\" has no bar template");
    }
    // Both template checks come before the copy, so a bad template throws without leaving a stray
    // bar behind.
    if (Temp->GetComponent<engine::RectTransform>() == nullptr) {
        throw engine::EngineError("the coin-box bar \"" + Temp->Name() + "\" has no RectTransform");
    }
    engine::Object& bar = engine::Instantiate(*Temp, &Owner(), engine::Placement::KeepLocal);
    bar.SetActive(true);
    // The bar's pivot lands on the box's projected position, then rises by kBarOffset in the
    // canvas's units, so that its place over the box is the same at every window size and pixel
    // ratio, as every other UI length; it follows the box's projection every frame.
    if (!engine::AnchorOverWorldObject(bar, from, {0, kBarOffset}).PlaceNow()) {
        engine::Log::Error(
            engine::Str("no main camera to place the bar of coin box \"", from.Name(), "\""));
    }
    // The pair is stored even when placing failed above, so the bar can still be updated and
    // removed. Lookups stop at the first match, so add a box once.
    mCoinBoxHuds.emplace_back(&from, bar.GetComponent<engine::RectTransform>());
}

void CoinBoxHud::UpdateHud(const engine::Object& from, float v) {
    auto entry = find(from);
    if (entry == mCoinBoxHuds.end() || !entry->second) {
        return;
    }
    engine::Object* image = entry->second->GetTransform().Find("Image");
    auto* fill = image != nullptr ? image->GetComponent<engine::Image>() : nullptr;
    if (fill == nullptr) {
        throw engine::EngineError("the coin-box bar \"" + entry->second->Owner().Name() +
                                  "\" has no filled child \"Image\"");
    }
    // The value is written as given, without clamping: 0.25 shows a quarter of the bar.
    fill->fillAmount = v;
}

void CoinBoxHud::RemoveCoinBoxHud(const engine::Object& from) {
    auto entry = find(from);
    if (entry == mCoinBoxHuds.end()) {
        return;
    }
    // The bar may already be gone; its entry is still erased below.
    if (engine::RectTransform* bar = entry->second.get()) {
        bar->Owner().Destroy();
    }
    mCoinBoxHuds.erase(entry);
}

void CoinBoxHud::ClearCoinBoxHuds() {
    for (const Entry& entry : mCoinBoxHuds) {
        if (engine::RectTransform* bar = entry.second.get()) {
            bar->Owner().Destroy();
        }
    }
    mCoinBoxHuds.clear();
}

engine::RectTransform* CoinBoxHud::HudOf(const engine::Object& from) const {
    auto entry = find(from);
    return entry == mCoinBoxHuds.end() ? nullptr : entry->second.get();
}

std::vector<CoinBoxHud::Entry>::const_iterator CoinBoxHud::find(const engine::Object& from) const {
    for (auto it = mCoinBoxHuds.begin(); it != mCoinBoxHuds.end(); ++it) {
        // An empty handle gives null, which never equals the address of a live box, so stale
        // entries are passed over.
        if (it->first.get() == &from) {
            return it;
        }
    }
    return mCoinBoxHuds.end();
}

}  // namespace inkhold
