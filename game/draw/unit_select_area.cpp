/*
 * Turns the current level's list of unit types into a row of tappable figures and keeps the
 * selected type and the visible mark in step. SetSelectUnit replaces the old row and selects the
 * first entry; each figure carries a SelectGrid, whose PointerUp later moves the selection. The
 * selected type lives in UnitManager, the mark in a static shared by all grids.
 */
#include "game/draw/unit_select_area.h"

#include <string>

#include "engine/core/error.h"
#include "engine/json/json.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/player_data.h"

namespace inkhold {

engine::Ref<engine::Object> SelectGrid::CurSelect;

namespace {
// "0,1,3" into its non-empty entries as integers.
std::vector<int> splitSelection(const JsonRecord& level) {
    std::string text = level.Text("UnitTypeSelection");
    std::vector<int> types;
    size_t start = 0;
    // The bound includes the text's size so that a trailing comma ends on an empty entry, which is
    // skipped. "0,,3" gives 0 and 3.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        // With no further comma, npos as the length takes the rest of the text.
        std::string entry = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!entry.empty()) {
            std::optional<int32_t> value = engine::json::ParseInt(entry);
            if (!value) {
                throw engine::ContentError(
                    level.TableName(), "record " + level.Key(),
                    "\"UnitTypeSelection\" entry \"" + entry + "\" is not an integer");
            }
            types.push_back(*value);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return types;
}
}  // namespace

void UnitSelectArea::SetSelectUnit() {
    // A display unit may already be gone, so each handle is tested before use.
    for (const engine::Ref<engine::Object>& unit : mSelection) {
        if (unit) {
            unit->Destroy();
        }
    }
    mSelection.clear();
    std::vector<int> types = splitSelection(
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel()));
    // Guards the read of types[0] below; the old row has already been removed by then.
    if (types.empty()) {
        throw engine::EngineError("the level offers no unit type to select");
    }
    UnitManager& units = UnitManager::Instance();
    units.SelectedUnitType = static_cast<UnitType>(types[0]);
    for (size_t i = 0; i < types.size(); ++i) {
        // Entry i stands on child i, so the area needs at least as many children as the level
        // lists types.
        engine::Object* place = GetTransform().Child(static_cast<int>(i));
        if (place == nullptr) {
            throw engine::EngineError("the selection area \"" + Owner().Name() +
                                      "\" has no place " + std::to_string(i) +
                                      " for its display units");
        }
        engine::Transform& at = place->GetTransform();
        BaseUnit* unit = units.CreateUnit(false, static_cast<UnitType>(types[i]), at.Position(),
                                          at.Forward(), 1);
        unit->CurState = UnitState::None;
        // The grid sits on the unit itself and points back to the place, which doubles as its
        // mark.
        auto* grid = unit->Owner().AddComponent<SelectGrid>();
        grid->Type = static_cast<UnitType>(types[i]);
        grid->SelectMark = place;
        mSelection.emplace_back(&unit->Owner());
    }
    // The mark may belong to another area, so it is switched off before the static is overwritten.
    if (SelectGrid::CurSelect) {
        SelectGrid::CurSelect->SetActive(false);
    }
    // Child 0 exists here, because the list is not empty and the loop has already used it. It
    // matches types[0], selected above.
    SelectGrid::CurSelect = GetTransform().Child(0);
    SelectGrid::CurSelect->SetActive(true);
}

void SelectGrid::PointerUp(const engine::PointerEvent&) {
    // Off before on, so tapping the figure already selected leaves its mark shown.
    if (CurSelect) {
        CurSelect->SetActive(false);
    }
    CurSelect = SelectMark;
    if (CurSelect) {
        CurSelect->SetActive(true);
    }
    UnitManager::Instance().SelectedUnitType = Type;
}

}  // namespace inkhold
