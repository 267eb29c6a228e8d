/*
 * Copies one showcase group under the main scene's object and keeps its models in step with the
 * player's unit level. The copied markers each load their model on their first frame; after an
 * upgrade OnUnitLevelChanged sends the markers below this object through the same loadUnit. The
 * templates are cached by name in one static map that the markers share.
 */
#include "game/ui/main_scene_showcase.h"

#include "engine/anim/animator.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "game/core/config.h"
#include "game/core/player_data.h"

namespace inkhold {

engine::Ref<MainSceneRandomUnits> MainSceneRandomUnits::CurGroup;
std::map<std::string, engine::Ref<const engine::Object>> MainScenePresetUnit::UnitTemps;

void MainSceneRandomUnits::FirstFrame() {
    if (UnitGroups.empty()) {
        engine::Log::Info("<color=green>empty unit group for main scene</color>");
        return;
    }
    const std::string& path =
        UnitGroups[engine::Random::Range(0, static_cast<int>(UnitGroups.size()) - 1)];
    const engine::Object* group = engine::Resources::LoadTemplate(path);
    if (group == nullptr) {
        throw engine::ContentError(path, "", "showcase group template not found");
    }
    engine::Instantiate(*group, &Owner(), engine::Placement::KeepLocal);
}

void MainSceneRandomUnits::OnUnitLevelChanged() {
    for (MainScenePresetUnit* marker : Owner().GetComponentsInChildren<MainScenePresetUnit>()) {
        marker->OnUnitLevelChanged();
    }
}

void MainScenePresetUnit::loadUnit() {
    std::string name;
    if (Type == UnitType::CoinBox) {
        name = "CoinBox";
    } else if (Type <= UnitType::Giant) {
        name = Config::Instance()
                   .RequireUnitData(PlayerData::Instance().UnitLevel())
                   .Text(UnitTypeName(Type) + "Prefab");
    }
    if (mCurGo) {
        // A copy's name ends in "(Clone)", seven characters, which are cut for the comparison:
        // "Knight2(Clone)" matches "Knight2". An unchanged model stays, without smoke.
        std::string shown = mCurGo->Name();
        if (size_t clone = shown.find("(Clone)"); clone != std::string::npos) {
            shown.erase(clone, 7);
        }
        if (shown == name) {
            return;
        }
        if (engine::Object* smoke = GetTransform().Find("smoke")) {
            smoke->SetActive(true);
            if (auto* effect = smoke->GetComponentInChildren<engine::ParticleEffect>(
                    engine::Inactive::Include)) {
                effect->Play();
            }
        }
        mCurGo->Destroy();
        mCurGo = nullptr;
    }
    // A reference into the map, so the assignment below fills the cache. An entry whose template
    // has gone is empty and loads again.
    engine::Ref<const engine::Object>& temp = UnitTemps[name];
    if (!temp) {
        temp = engine::Resources::LoadTemplate("Unit/" + name);
        if (!temp) {
            throw engine::ContentError("Unit/" + name, "", "unit template not found");
        }
    }
    engine::Object& model = engine::Instantiate(*temp);
    // The model is not made a child of the marker, so it takes over position and rotation once and
    // does not follow later moves.
    model.GetTransform().SetPosition(GetTransform().Position());
    model.GetTransform().SetRotation(GetTransform().Rotation());
    if (auto* animator = model.GetComponent<engine::Animator>()) {
        animator->SetInteger("animation", 0);
    }
    mCurGo = &model;
}

}  // namespace inkhold
