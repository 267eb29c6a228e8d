/*
 * Gives the battle tests a small set of content with round numbers in place of the game's own.
 * SetUp writes the tables, unit templates, effects and screens as JSON assets and loads the tables
 * last, once they are all in place. The remaining methods create units from those templates, start
 * the battle and read back what a unit's animator and the recorded haptics show. Tests work out
 * their distances, damage and times from the values written here, so changing one can break
 * expectations elsewhere.
 */
#include "battle_fixture.h"

#include "engine/anim/animator.h"
#include "engine/host/recording_services.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"

namespace testing_support {
namespace {

// Speed 3, AttackSpeed 1, UnitRadius 0.5 and the given reach.
std::string unitTemplate(const std::string& type, const std::string& attackDistance,
                         const std::string& extraFields, const std::string& extraChildren) {
    // The type goes in twice, as the component and as its UType. Both extra texts are spliced in
    // behind an existing entry, so a text that is not empty must start with a comma or the JSON
    // breaks.
    return R"({"components": [{"type": ")" + type + R"(", "UType": ")" + type +
           R"(", "Speed": 3, "AttackSpeed": 1, "AttackDistance": )" + attackDistance +
           R"(, "UnitRadius": 0.5, "HitPoint": "@HitPoint")" + extraFields + R"(},
           {"type": "SphereCollider", "radius": 0.5}, {"type": "Body", "useGravity": false},
           {"type": "Animator", "controller": "Unit/Anim/Test"}],
         "children": [{"name": "HitPoint", "transform": {"position": [0, 1, 0]}})" +
           extraChildren + "]}";
}

// The %s is a plain marker that effect() replaces, not a printf format. The effect plays once and
// emits only its burst of three particles.
const char* kEffect = R"({"components": [{"type": "AutoHideEffect", "Type": "%s"},
    {"type": "ParticleEffect", "looping": false, "playOnAwake": false, "emissionRate": 0,
     "bursts": [{"time": 0, "count": 3}]}]})";

// Replaces the two characters of the marker. Were it missing, find would return npos and replace
// would throw std::out_of_range.
std::string effect(const char* type) {
    std::string text = kEffect;
    return text.replace(text.find("%s"), 2, type);
}

}  // namespace

void BattleTest::SetUp() {
    GameTest::SetUp();
    // Both sides share one template per type. The level 2 row holds just the knight's attack and
    // hit points and no template names.
    WriteAsset("Resources/Configs/UnitData.json", R"([{"Level": 1,
        "KnightAttack": 10, "KnightHP": 100, "ArcherAttack": 10, "ArcherHP": 100,
        "HopLiteAttack": 10, "HopLiteHP": 100, "DragonAttack": 25, "DragonHP": 300,
        "GiantAttack": 40, "GiantHP": 600, "CastleHP": 1000,
        "KnightPrefab": "Knight", "KnightEnemyPrefab": "Knight",
        "ArcherPrefab": "Archer", "ArcherEnemyPrefab": "Archer",
        "HopLitePrefab": "HopLite", "HopLiteEnemyPrefab": "HopLite",
        "DragonPrefab": "Dragon", "DragonEnemyPrefab": "Dragon",
        "GiantPrefab": "Giant", "GiantEnemyPrefab": "Giant"},
        {"Level": 2, "KnightAttack": 13, "KnightHP": 125}])");
    WriteAsset("Resources/Configs/Level.json", R"([{"Level": 1, "Param": 100}])");
    WriteAsset("Resources/Configs/Ink.json", R"([{"Level": 1, "Max": 100}])");
    WriteAsset("Resources/Configs/InkCost.json", R"([])");
    // The keys match the values of the "animation" integer. The blow falls 0.45 s into the attack,
    // before the next one is due at AttackSpeed 1.
    WriteAsset("Resources/Unit/Anim/Test.anim.json", R"({"states": {
        "0": {"clip": "Idle", "length": 1}, "1": {"clip": "Move", "length": 1},
        "2": {"clip": "Attack", "length": 1, "events": [{"time": 0.45, "method": "OnAnimAttack"}]},
        "3": {"clip": "Death", "length": 1, "loop": false}}})");
    WriteAsset("Resources/Unit/Knight.json", unitTemplate("Knight", "1", "", ""));
    WriteAsset("Resources/Unit/HopLite.json", unitTemplate("HopLite", "1", "", ""));
    WriteAsset("Resources/Unit/Archer.json",
               unitTemplate("Archer", "8", "",
                            R"(, {"name": "ArrowStart", "transform": {"position": [0, 1, 0.5]}})"));
    // AttackArea 2 sets the edge that the giant's area test places its units around.
    WriteAsset("Resources/Unit/Giant.json", unitTemplate("Giant", "1", R"(, "AttackArea": 2)", ""));
    // The reach of 3 and the one-second Delay are what the cone cases and the breath effect test
    // count on.
    WriteAsset("Resources/Unit/Dragon.json",
               unitTemplate("Dragon", "3", R"(, "CosLowLimit": 0.7, "CosHighLimit": 1)",
                            R"(, {"name": "Effect", "active": false, "components": [
                                 {"type": "ParticleEffect", "playOnAwake": false},
                                 {"type": "DeactivateAfter", "Delay": 1}]})"));
    WriteAsset("Resources/Unit/CoinBox.json", R"({"components": [
        {"type": "CoinBox", "UType": "CoinBox", "UnitRadius": 0.7, "HitEffect": "@HitEffect",
         "HitPoint": "@HitPoint"},
        {"type": "BoxCollider"}, {"type": "Body", "useGravity": false},
        {"type": "Animator", "controller": "Unit/Anim/Test"}],
        "children": [{"name": "HitPoint", "transform": {"position": [0, 1, 0]}},
                     {"name": "HitEffect", "active": false,
                      "components": [{"type": "ParticleEffect"}]}]})");
    // A kinematic body with a trigger collider: the arrow's own code moves it, and contacts are
    // reported without pushing anything.
    WriteAsset("Resources/Unit/Arrow/Arrow.json", R"({"components": [
        {"type": "Arrow", "Speed": 10, "UpSpeed": 3},
        {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
        {"type": "Body", "isKinematic": true, "useGravity": false}],
        "children": [{"name": "Trail", "components": [{"type": "TrailEffect"}]}]})");
    WriteAsset("Resources/Effects/hit.json", effect("Hit"));
    WriteAsset("Resources/Effects/die.json", effect("Die"));
    WriteAsset("Resources/Prefabs/UI/UIRoot.json",
               R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
    WriteAsset("Resources/Prefabs/UI/WinUI.json",
               R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"},
                   {"type": "UIBase"}]})");
    inkhold::Config::Instance().LoadAll();
}

// Units are made at level 1 facing +z, which the dragon's cone cases rely on. The result is
// dereferenced unchecked, so the type needs a template above.
inkhold::BaseUnit& BattleTest::makeUnit(bool enemy, inkhold::UnitType type, engine::Vec3 at) {
    return *inkhold::UnitManager::Instance().CreateUnit(enemy, type, at, {0, 0, 1}, 1);
}

void BattleTest::SetRunning() {
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::Running);
}

// The integer is the key of an animator state: 0 is Idle, 1 Move, 2 Attack and 3 Death. The unit
// must have an Animator.
int BattleTest::Animation(const inkhold::BaseUnit& unit) const {
    return unit.Owner().GetComponent<engine::Animator>()->GetInteger("animation");
}

// The cast throws std::bad_cast unless the recording haptics are installed. The pulses are copied,
// so a returned list does not change as the battle goes on.
std::vector<engine::HapticKind> BattleTest::Pulses() const {
    const auto& pulses =
        dynamic_cast<engine::RecordingHaptics&>(engine::Services::Haptic()).Pulses();
    return {pulses.begin(), pulses.end()};
}

}  // namespace testing_support
