/*
 * Joins the game to the engine. InstallGame registers the component types with their field names,
 * connects the listeners and flow hooks, and hands the runtime a reset function and a set of
 * content checks. The registration helpers are split by area, some here and some in the areas' own
 * install files. What is installed here is mostly stored for later: the hooks, the reset and the
 * checks are passed on as functions and run when their holders call them.
 */
#include "game/game_install.h"

#include <string>
#include <utility>

#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/scene/component_registry.h"
#include "game/battle/arrow.h"
#include "game/battle/base_unit.h"
#include "game/battle/battle_install.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/checks/battle_scene_check.h"
#include "game/checks/level_template_check.h"
#include "game/checks/named_resource_check.h"
#include "game/checks/showcase_check.h"
#include "game/checks/table_check.h"
#include "game/checks/unit_template_check.h"
#include "game/core/ads_manager.h"
#include "game/core/app_event_logger_init.h"
#include "game/core/config.h"
#include "game/core/coroutine_tool.h"
#include "game/core/dont_destroy.h"
#include "game/core/effect_pool.h"
#include "game/core/flow_hooks.h"
#include "game/core/game_controller.h"
#include "game/core/game_entry.h"
#include "game/core/game_manager.h"
#include "game/core/log_event.h"
#include "game/core/music_install.h"
#include "game/core/player_data.h"
#include "game/draw/draw_install.h"
#include "game/effects/effects_install.h"
#include "game/ui/draw_hint.h"
#include "game/ui/end_screens.h"
#include "game/ui/game_ui.h"
#include "game/ui/main_scene_showcase.h"
#include "game/ui/main_ui.h"
#include "game/ui/pause_ui.h"
#include "game/ui/screen_listeners.h"
#include "game/ui/setting_ui.h"
#include "game/ui/stroke_cue.h"
#include "game/ui/test_max_level_ui.h"
#include "game/ui/ui_base.h"
#include "game/ui/ui_manager.h"
#include "game/ui/upgrade_celebration.h"
#include "game/widgets/widgets_install.h"

namespace inkhold {
namespace {

// Types with no Field calls can be put on an object by type, but have nothing to set through the
// registry.
void registerCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameEntry>();
    registry.Register<DontDestroy>();
    registry.Register<SchedulerHost>();
    registry.Register<AdsManager>()
        .Field("LevelNumPerInterstitial", &AdsManager::LevelNumPerInterstitial)
        .Field("InterstitialProtectNum", &AdsManager::InterstitialProtectNum);
    registry.Register<AppEventLoggerInit>();
    registry.Register<AutoHideEffect>()
        .Field("HideTime", &AutoHideEffect::HideTime)
        .Field("Type", &AutoHideEffect::Type);
}

void registerBattleComponents(engine::ComponentRegistry& registry) {
    // The base stats and their factors are separate fields, so a unit's HP and its HPFactor can be
    // set independently. The string is the key and the member pointer only says where the value
    // lives, so renaming the member alone leaves the key as it was.
    registry.Register<BaseUnit>()
        .Field("ID", &BaseUnit::ID)
        .Field("IsEnemy", &BaseUnit::IsEnemy)
        .Field("UType", &BaseUnit::UType)
        .Field("Speed", &BaseUnit::Speed)
        .Field("Attack", &BaseUnit::Attack)
        .Field("HP", &BaseUnit::HP)
        .Field("AttackSpeed", &BaseUnit::AttackSpeed)
        .Field("AttackDistance", &BaseUnit::AttackDistance)
        .Field("UnitRadius", &BaseUnit::UnitRadius)
        .Field("CurState", &BaseUnit::CurState)
        .Field("SpeedFactor", &BaseUnit::SpeedFactor)
        .Field("AttackSpeedFactor", &BaseUnit::AttackSpeedFactor)
        .Field("AttackFactor", &BaseUnit::AttackFactor)
        .Field("HPFactor", &BaseUnit::HPFactor);
    // Has to stay below BaseUnit, which it names in Inherit; that gives it ID, HP, Speed and the
    // other unit fields, and only its two own fields are added here.
    registry.Register<Castal>()
        .Inherit<BaseUnit>()
        .Field("HudInitPoint", &Castal::HudInitPoint)
        .Field("Hud", &Castal::Hud);
}

void registerScreenComponents(engine::ComponentRegistry& registry) {
    // Registered first because the screens below name it in Inherit and get their Layer field from
    // it.
    registry.Register<UIBase>().Field("Layer", &UIBase::Layer);
    // The keys must match what refers to them letter for letter, odd spellings such as MonneyTxt
    // included. Correcting one here would cut it off from anything that still uses the old
    // spelling.
    registry.Register<GameUI>()
        .Inherit<UIBase>()
        .Field("UnitCut", &GameUI::UnitCut)
        .Field("LevelTxt", &GameUI::LevelTxt)
        .Field("MonneyTxt", &GameUI::MonneyTxt)
        .Field("CountDownTxt", &GameUI::CountDownTxt)
        .Field("StartTxt", &GameUI::StartTxt)
        .Field("InkProgress1", &GameUI::InkProgress1)
        .Field("InkProgress2", &GameUI::InkProgress2)
        .Field("InkProgressTxt", &GameUI::InkProgressTxt)
        .Field("Reward", &GameUI::Reward)
        .Field("EnemiesLeftTxt", &GameUI::EnemiesLeftTxt)
        .Field("PauseBtn", &GameUI::PauseBtn)
        .Field("SelectionRoot1", &GameUI::SelectionRoot1)
        .Field("SelectionRoot2", &GameUI::SelectionRoot2)
        .Field("SelectionItem", &GameUI::SelectionItem);
    registry.Register<MainUI>()
        .Inherit<UIBase>()
        .Field("SpecialLevelIcons", &MainUI::SpecialLevelIcons)
        .Field("MonneyTxt", &MainUI::MonneyTxt)
        .Field("SettingBtn", &MainUI::SettingBtn)
        .Field("StartGameBtn", &MainUI::StartGameBtn)
        .Field("InkUpgradeBtn", &MainUI::InkUpgradeBtn)
        .Field("UnitUpgradeBtn", &MainUI::UnitUpgradeBtn)
        .Field("InkLevel", &MainUI::InkLevel)
        .Field("InkCost", &MainUI::InkCost)
        .Field("InkMark", &MainUI::InkMark)
        .Field("UnitLevel", &MainUI::UnitLevel)
        .Field("UnitCost", &MainUI::UnitCost)
        .Field("UnitMark", &MainUI::UnitMark)
        .Field("InkFreeBtn", &MainUI::InkFreeBtn)
        .Field("InkFreeLevel", &MainUI::InkFreeLevel)
        .Field("UnitFreeBtn", &MainUI::UnitFreeBtn)
        .Field("UnitFreeLevel", &MainUI::UnitFreeLevel)
        .Field("GroupRoot", &MainUI::GroupRoot)
        .Field("GroupItem", &MainUI::GroupItem)
        .Field("LevelTxt", &MainUI::LevelTxt)
        .Field("ProgressTxt", &MainUI::ProgressTxt)
        .Field("MaxTestLevelBtn", &MainUI::MaxTestLevelBtn);
    registry.Register<PauseUI>()
        .Inherit<UIBase>()
        .Field("ResumeBtn", &PauseUI::ResumeBtn)
        .Field("HomeBtn", &PauseUI::HomeBtn);
    registry.Register<SettingUI>()
        .Inherit<UIBase>()
        .Field("ReturnBtn", &SettingUI::ReturnBtn)
        .Field("ShakeToggle", &SettingUI::ShakeToggle)
        .Field("SoundToggle", &SettingUI::SoundToggle);
    registry.Register<TestMaxLevelUI>()
        .Inherit<UIBase>()
        .Field("AdsBtn", &TestMaxLevelUI::AdsBtn)
        .Field("CloseBtn", &TestMaxLevelUI::CloseBtn);
    // From here to StrokeCue the types are registered without Inherit, so they have no Layer
    // field: they are parts placed in a scene or on a screen, not screens of their own.
    registry.Register<MainSceneRandomUnits>().Field("UnitGroups",
                                                    &MainSceneRandomUnits::UnitGroups);
    registry.Register<MainScenePresetUnit>().Field("Type", &MainScenePresetUnit::Type);
    registry.Register<DrawHint>()
        .Field("Content", &DrawHint::Content)
        .Field("Finger", &DrawHint::Finger)
        .Field("Trail", &DrawHint::Trail)
        .Field("From", &DrawHint::From)
        .Field("To", &DrawHint::To)
        .Field("StrokeSeconds", &DrawHint::StrokeSeconds)
        .Field("RestSeconds", &DrawHint::RestSeconds)
        .Field("TrailSpacingSeconds", &DrawHint::TrailSpacingSeconds);
    registry.Register<UpgradeCelebration>()
        .Field("Seconds", &UpgradeCelebration::Seconds)
        .Field("PopScale", &UpgradeCelebration::PopScale)
        .Field("StarCount", &UpgradeCelebration::StarCount)
        .Field("StarDistance", &UpgradeCelebration::StarDistance);
    registry.Register<StrokeCue>()
        .Field("Label", &StrokeCue::Label)
        .Field("InkBar", &StrokeCue::InkBar)
        .Field("InkFill", &StrokeCue::InkFill)
        .Field("FlashColor", &StrokeCue::FlashColor)
        .Field("ShowSeconds", &StrokeCue::ShowSeconds)
        .Field("ShakeSeconds", &StrokeCue::ShakeSeconds);
    registry.Register<WinUI>()
        .Inherit<UIBase>()
        .Field("LevelTxt", &WinUI::LevelTxt)
        .Field("RewardTxt", &WinUI::RewardTxt)
        .Field("MonneyTxt", &WinUI::MonneyTxt)
        .Field("AdsBtn", &WinUI::AdsBtn)
        .Field("NextBtn", &WinUI::NextBtn)
        .Field("RestartBtn", &WinUI::RestartBtn)
        .Field("ReturnBtn", &WinUI::ReturnBtn);
    // Keys belong to their type, so LevelTxt, MonneyTxt, RestartBtn and ReturnBtn can appear both
    // here and in WinUI without clashing. A key added to one of the two screens has to be added to
    // the other separately.
    registry.Register<LoseUI>()
        .Inherit<UIBase>()
        .Field("LevelTxt", &LoseUI::LevelTxt)
        .Field("MonneyTxt", &LoseUI::MonneyTxt)
        .Field("RestartBtn", &LoseUI::RestartBtn)
        .Field("ReturnBtn", &LoseUI::ReturnBtn);
}

// Given to the runtime by InstallGame, this drops the game state held in statics so that nothing
// from before a reset is seen after it. State added to a new singleton or static needs a line here
// or in one of the area reset functions called at the end; otherwise it lives on across resets.
void resetSingletons() {
    GameManager::ResetInstance();
    GameController::ResetInstance();
    Config::ResetInstance();
    PlayerData::ResetInstance();
    CoroutineTool::ResetInstance();
    EffectPool::ResetInstance();
    LogEvent::ResetInstance();
    UnitManager::ResetInstance();
    UIManager::ResetInstance();
    // These statics refer to components in a scene and have no ResetInstance call of their own, so
    // they are cleared by hand. Left as they are, they would go on naming objects from before the
    // reset.
    AdsManager::Instance = nullptr;
    Castal::Instance = nullptr;
    MainSceneRandomUnits::CurGroup = nullptr;
    MainScenePresetUnit::UnitTemps.clear();
    // Each area clears its own statics, which keeps their details out of this file.
    ResetUnitStatics();
    ResetDrawStatics();
    ResetAudioStatics();
    ResetWidgetStatics();
    ResetEffectStatics();
}

// The flow sits below the battle and the screens; it reaches them through these.
void installFlowHooks() {
    FlowHooks hooks;
    // The hooks capture nothing and ask for Instance() at the moment of the call. Holding a
    // reference from install time instead would leave them with the old object once
    // resetSingletons has run.
    hooks.clearUnits = [] { UnitManager::Instance().ClearUnits(); };
    hooks.clearArrowPool = [] { Arrow::ClearArrowPool(); };
    // The flow names the screen by a string and passes no arguments of its own; the second
    // parameter is left empty.
    hooks.openScreen = [](const std::string& screen) { UIManager::Instance().Open(screen, {}); };
    hooks.unitLevelChanged = [] {
        // CurGroup may be empty, as it is straight after resetSingletons. The level change then
        // has no showcase to refresh and is passed over without an error.
        if (MainSceneRandomUnits* showcase = MainSceneRandomUnits::CurGroup.get()) {
            showcase->OnUnitLevelChanged();
        }
    };
    // The local set is moved in, so hooks must not be used after this line; a new hook has to be
    // assigned above it.
    FlowHooks::Install(std::move(hooks));
}

}  // namespace

// Passes the switch to a static function of UnitManager, so no instance has to be created just to
// set it.
void ApplyGameSwitches(const GameSwitches& switches) {
    UnitManager::SetReferenceSearch(switches.referenceSearch);
}

// Component types go in first, then the listeners and hooks that work with them, then the reset
// and the checks. Within the types, BaseUnit is registered before the unit types of the battle
// area, and a new type that inherits from another should likewise come after its base.
void InstallGame() {
    auto& registry = engine::ComponentRegistry::Get();
    registerCoreComponents(registry);
    registerBattleComponents(registry);
    RegisterUnitComponents(registry);
    RegisterBattleReadouts();
    RegisterDrawComponents(registry);
    RegisterAudioComponents(registry);
    RegisterWidgetComponents(registry);
    RegisterEffectComponents(registry);
    registerScreenComponents(registry);
    InstallBattleListeners();
    InstallScreenListeners();
    installFlowHooks();
    // Passes the function itself without calling it, so installing the game resets nothing.
    engine::Runtime::OnReset("game", resetSingletons);
    // The checks are handed over here, not run. Each pairs a label with its function, and the
    // label is what tells one check from another, so a new check should get a label of its own.
    engine::Runtime::AddContentCheck("tables", CheckTables);
    engine::Runtime::AddContentCheck("unit templates", CheckUnitTemplates);
    engine::Runtime::AddContentCheck("battle scenes", CheckBattleScenes);
    engine::Runtime::AddContentCheck("level templates", CheckLevelTemplates);
    engine::Runtime::AddContentCheck("named resources", CheckNamedResources);
    engine::Runtime::AddContentCheck("showcases", CheckShowcases);
}

}  // namespace inkhold
