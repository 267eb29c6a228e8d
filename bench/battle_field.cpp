#include "battle_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_ground.h"
#include "engine/physics/collider.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/battle/unit_spatial_index.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/game_install.h"

namespace bench {
namespace {

// Hit points nobody gets through during a run, low enough that every blow shows in them: floats
// near a million are 1/16 apart, so a blow of a few points (the tables' attacks are whole numbers)
// changes them exactly, and the digest sees every hit. (At a billion they are 64 apart, and blows
// under 32 left no trace.)
constexpr float kHitPoints = 1e6f;
// Neighbours in a formation stand this far apart: about as a drawn stroke spaces them.
constexpr float kSpacing = 1.2f;
constexpr float kGap = 4;  // between the two sides' fronts
const inkhold::UnitType kTypes[] = {inkhold::UnitType::Knight, inkhold::UnitType::Archer,
                                    inkhold::UnitType::HopLite, inkhold::UnitType::Dragon,
                                    inkhold::UnitType::Giant};

// Each side a block twice as wide as deep, its front kGap / 2 from the middle line.
void placeSide(bool enemy, int count, int columns) {
    const float facing = enemy ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        const float x = kSpacing * (static_cast<float>(i % columns) - 0.5f * (columns - 1));
        const float z = facing * (kGap / 2 + kSpacing * static_cast<float>(i / columns));
        inkhold::BaseUnit* unit = inkhold::UnitManager::Instance().CreateUnit(
            enemy, kTypes[i % std::size(kTypes)], {x, 0, z}, {0, 0, -facing}, 1);
        unit->HP = kHitPoints;
    }
}

// The walkable ground (and the physics ground under it) made large enough for both blocks, with
// room to spread; Scene1's field is the smallest.
void fitField(int columns, int rows) {
    engine::Object* ground = engine::World::Get().Find("Ground");
    if (ground == nullptr) {
        return;
    }
    const float halfWidth = std::max(7.0f, 0.5f * kSpacing * static_cast<float>(columns) + 3);
    const float halfDepth = std::max(13.0f, kGap / 2 + kSpacing * static_cast<float>(rows) + 3);
    if (auto* walkable = ground->GetComponent<engine::NavGround>()) {
        walkable->min = {-halfWidth, -halfDepth};
        walkable->max = {halfWidth, halfDepth};
    }
    if (auto* floor = ground->GetComponent<engine::BoxCollider>()) {
        floor->size = {2 * halfWidth + 2, floor->size.y, 2 * halfDepth + 2};
    }
}

}  // namespace

void LoadBattleScene(float castleHitPoints) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime::InstallEngineModules();
    inkhold::InstallGame();
    engine::Runtime::ResetAll();
    engine::Resources::SetAssetsRoot(INKHOLD_ASSETS_DIR);
    engine::Runtime::LoadProjectSettings(INKHOLD_ASSETS_DIR);
    inkhold::Config::Instance().LoadAll();
    engine::Scenes::LoadNow("Scene1");
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::CountingDown);
    inkhold::Castal::Instance->HP = castleHitPoints;
}

void StartBattle(const BattleField& field) {
    inkhold::UnitManager::SetReferenceSearch(field.search == Search::Reference);
    inkhold::UnitSpatialIndex::SetPlainWalk(field.search == Search::PlainWalk);
    LoadBattleScene(kHitPoints);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(2.0 * field.perSide))));
    const int rows = (field.perSide + columns - 1) / columns;
    fitField(columns, rows);
    placeSide(false, field.perSide, columns);
    placeSide(true, field.perSide, columns);
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::Running);
    engine::FrameLoop::RunFrames(60, 1.0 / 60);
}

void RunBattleFrame() {
    engine::FrameLoop::RunFrame(1.0 / 60);
}

uint64_t BattleDigest() {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    const inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    for (const auto* registry : {&units.PlayerUnits, &units.EnemyUnits}) {
        for (const auto& [id, ref] : *registry) {
            const inkhold::BaseUnit* unit = ref.get();
            mix(&id, sizeof id);
            if (unit == nullptr) {
                continue;
            }
            const engine::Vec3 position = unit->GetTransform().Position();
            const engine::Quat rotation = unit->GetTransform().Rotation();
            const float values[] = {position.x, position.y, position.z, rotation.x,
                                    rotation.y, rotation.z, rotation.w, unit->HP};
            mix(values, sizeof values);
            const auto state = static_cast<int>(unit->CurState);
            mix(&state, sizeof state);
        }
    }
    return hash;
}

void EndBattle() {
    engine::Runtime::ResetAll();
    inkhold::UnitManager::SetReferenceSearch(false);
    inkhold::UnitSpatialIndex::SetPlainWalk(false);
}

const char* SearchName(Search search) {
    switch (search) {
        case Search::Indexed:
            return "indexed";
        case Search::PlainWalk:
            return "plain";
        case Search::Reference:
            return "reference";
    }
    return "?";
}

}  // namespace bench
