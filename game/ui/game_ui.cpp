/*
 * Fills the battle screen on opening, counts down through a chain of delayed calls, and then
 * follows the battle by polling it each frame. The end of the countdown sets the level Running,
 * and FrameTick refills ink in that state only. The ink supply and the reward live in
 * GameController, the enemies and the selected unit type in UnitManager; the screen itself keeps
 * the refill rate and cap, the fraction of ink carried over and the last enemy count shown. The
 * countdown, reward and toggle callbacks test a Ref to the screen first, since they can fire after
 * it is gone.
 */
#include "game/ui/game_ui.h"

#include "engine/core/error.h"
#include "engine/json/json.h"
#include "engine/scene/instantiate.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/counter_text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/coroutine_tool.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/effects/base_anim.h"
#include "game/effects/scale_anim0.h"
#include "game/ui/pause_ui.h"
#include "game/ui/selection_entries.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/toggle_listener.h"

namespace inkhold {
namespace {
// Also the index at which the second row starts.
constexpr int kTogglesPerRow = 5;

// The record of the player's ink level. A level without one stops with an error that names table
// and record, so callers need no null check.
const JsonRecord& inkRecord() {
    int level = PlayerData::Instance().InkLevel();
    const JsonRecord* ink = Config::Instance().GetInkConfig(std::to_string(level));
    if (ink == nullptr) {
        throw engine::ContentError("Configs/Ink", "record " + std::to_string(level), "missing");
    }
    return *ink;
}

// Checks only that the entry is an integer. A number outside the unit types passes, and the
// picture and the price test the range themselves.
int parseEntry(const std::string& entry) {
    std::optional<int32_t> value = engine::json::ParseInt(entry);
    if (!value) {
        throw engine::EngineError("unit type selection entry \"" + entry + "\" is not an integer");
    }
    return *value;
}
}  // namespace

namespace {
// The battle screen opens while its scene may still be loading; it shows once the battle scene
// (with its castle) is there, so that no frame draws it over the main scene.
bool battleSceneShown() {
    return Castal::Instance && Castal::Instance->Owner().ActiveInHierarchy();
}

void showScreen(engine::Object& screen, bool shown) {
    // Switches the canvas and not the object, so the screen stays active and can go on asking
    // whether the battle scene has arrived.
    if (auto* canvas = screen.GetComponent<engine::Canvas>();
        canvas && canvas->IsEnabled() != shown) {
        canvas->SetEnabled(shown);
    }
}
}  // namespace

void GameUI::OnOpen(const std::vector<std::any>& param) {
    UIBase::OnOpen(param);
    showScreen(Owner(), battleSceneShown());
    PlayerData& player = PlayerData::Instance();
    LevelTxt->text = "Level " + engine::CounterText(player.CurLevel());
    MonneyTxt->text = "$" + engine::CounterText(player.Diamond());
    SetInk();
    showDountDown(3);
    const JsonRecord& level = Config::Instance().RequirePlayableLevelData(player.CurLevel());
    if (level.Text("Type") == "2") {
        Reward->SetActive(true);
        // The handler outlives the screen in the controller; it only reaches an open screen.
        engine::Ref<GameUI> self = this;
        // Assigning replaces the handler of an earlier screen, so one reward never reaches two of
        // them.
        GameController::Instance().OnAddReward = [self](float damage) {
            if (self) {
                self->onAddReward(damage);
            }
        };
        // Starts the sum anew for this battle; WinUI::LevelReward later pays from the same field.
        GameController::Instance().RewardThisLevel = 0;
    }
    setSelection();
    showEnemiesLeft();
    if (PauseBtn) {
        ClickListener::AddCallBack(
            *PauseBtn, [](engine::Object&, const std::any&) { PauseUI::PauseBattle(); }, {});
    }
    // Read once per opening for the refill, while SetInk looks the record up again at each call.
    // Before this both fields are 0.
    const JsonRecord& ink = inkRecord();
    mInkPluPerSecond = ink.Int("ReverseNumPerSeconds");
    mInkMax = ink.Int("Max");
}

void GameUI::SetInk() {
    int max = inkRecord().Int("Max");
    // Both operands are cast because an integer division would give 0 for every supply below the
    // maximum. "Max" must be above 0. The percentage is cut, not rounded: 1 of 8 is 0.125 and
    // reads "12%".
    float x = static_cast<float>(GameController::Instance().InkRest) / static_cast<float>(max);
    InkProgress1->fillAmount = x;
    InkProgress2->fillAmount = x;
    InkProgressTxt->text = std::to_string(static_cast<int>(x * 100)) + "%";
}

// Each call shows one number and books the next call a second later. Opened with 3, it shows 3 at
// once, 2 after one second, 1 after two and the start text after three; the level runs after four.
void GameUI::showDountDown(int n) {
    engine::Ref<GameUI> self = this;
    if (n <= 0) {
        CountDownTxt->Owner().SetActive(false);
        StartTxt->Owner().SetActive(true);
        CoroutineTool::Instance().CallMethodAfterSeconds(
            [self](std::any) {
                // If the screen closes while the start text is up, this call leaves the level
                // state untouched.
                if (self) {
                    self->StartTxt->Owner().SetActive(false);
                    GameController::Instance().SetCurLevelState(LevelState::Running);
                }
            },
            {}, 1.0f);
        return;
    }
    CountDownTxt->Owner().SetActive(true);
    StartTxt->Owner().SetActive(false);
    if (auto* anim = CountDownTxt->Owner().GetComponent<ScaleAnim0>()) {
        anim->Play();
    }
    CountDownTxt->text = std::to_string(n);
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [self](std::any param) {
            if (self) {
                // The number travels as std::any and must be stored as an int, as n - 1 is;
                // any_cast throws on another type.
                self->showDountDown(std::any_cast<int>(param));
            }
        },
        n - 1, 1.0f);
}

void GameUI::FrameTick() {
    // Repeated each frame because nothing tells the screen when the castle appears; showScreen
    // acts only on a change.
    showScreen(Owner(), battleSceneShown());
    if (GameController::Instance().CurLevelState() == LevelState::Running) {
        inkAutoPlus();
    }
    showEnemiesLeft();
}

void GameUI::showEnemiesLeft() {
    if (!EnemiesLeftTxt) {
        return;
    }
    int left = 0;
    for (const auto& [id, unit] : UnitManager::Instance().EnemyUnits) {
        // The test counts as 0 or 1. Empty references are skipped, and a unit without HP is left
        // out even before its state turns to Dead.
        left += unit && unit->CurState != UnitState::Dead && unit->HP > 0;
    }
    // Blank until the level's enemies stand on the field, so that it never counts down from 0.
    if (left == 0 && GameController::Instance().CurLevelState() != LevelState::Running &&
        mShownEnemiesLeft < 0) {
        EnemiesLeftTxt->text.clear();
        return;
    }
    if (left != mShownEnemiesLeft) {
        mShownEnemiesLeft = left;
        EnemiesLeftTxt->text = "Enemies: " + std::to_string(left);
    }
}

void GameUI::inkAutoPlus() {
    GameController& game = GameController::Instance();
    // At the cap no time is gathered, so a full supply does not bank ink for the moment after the
    // next payment.
    if (game.InkRest >= mInkMax) {
        return;
    }
    mInkPlusCount += static_cast<double>(engine::Time::DeltaTime()) * mInkPluPerSecond;
    // Whole units move to the supply and the fraction stays: at 5 per second a frame of 0.25 s
    // makes 1.25, which adds 1 and keeps 0.25. Dropping the fraction would stop the refill at high
    // frame rates, where a single frame never makes a whole unit.
    int n = static_cast<int>(mInkPlusCount);
    if (n > 0) {
        game.InkRest += n;
        mInkPlusCount -= n;
        SetInk();
    }
}

// Ignores the damage it is handed and shows the controller's total, so that total must already
// contain the damage when OnAddReward is called, or the label stays one hit behind.
void GameUI::onAddReward(float) {
    if (auto* label = Reward->GetComponentInChildren<engine::Text>(engine::Inactive::Include)) {
        label->text = engine::CounterText(GameController::Instance().RewardThisLevel);
    }
    for (BaseAnim* anim : Reward->GetComponents<BaseAnim>()) {
        anim->Play();
    }
}

void GameUI::setSelection() {
    const JsonRecord& level =
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel());
    std::vector<std::string> entries = SelectionEntries(level);
    if (entries.empty()) {
        // A level that offers nothing shows no toggle and keeps the knight selected.
        UnitManager::Instance().SelectedUnitType = UnitType::Knight;
        return;
    }
    // The model is active while it is copied and hidden again after the last copy, so only the
    // copies show.
    SelectionItem->SetActive(true);
    auto fillRow = [&](engine::Object& root, size_t from) {
        // The row ends at five toggles or at the last entry. Seven entries put indexes 0 to 4 in
        // the first row and 5 and 6 in the second; from the eleventh on an entry gets no toggle.
        for (size_t i = from; i < entries.size() && i < from + kTogglesPerRow; ++i) {
            engine::Object& item = engine::Instantiate(*SelectionItem);
            item.GetOrAddComponent<engine::RectTransform>()->SetParent(
                &root, engine::Placement::KeepLocal);
            int type = parseEntry(entries[i]);
            engine::Object* picture = item.GetTransform().Find("Image");
            if (picture == nullptr || picture->GetComponent<engine::Image>() == nullptr) {
                throw engine::EngineError("the unit toggle model has no child image \"Image\"");
            }
            // A type without a sprite in UnitCut keeps the picture of the model.
            if (type >= 0 && static_cast<size_t>(type) < UnitCut.size()) {
                picture->GetComponent<engine::Image>()->sprite = UnitCut[type];
            }
            showInkCost(item, static_cast<UnitType>(type));
            engine::Ref<GameUI> self = this;
            // The entry itself is the callback's parameter; onSelectionValueChanged casts it back
            // to std::string, so both must keep that type.
            ToggleListener::SetToggleCallBack(
                item,
                [self](engine::Object& trans, const std::any& param, bool v) {
                    if (self) {
                        self->onSelectionValueChanged(trans, param, v);
                    }
                },
                entries[i]);
        }
    };
    fillRow(*SelectionRoot1, 0);
    if (entries.size() >= kTogglesPerRow + 1) {
        fillRow(*SelectionRoot2, kTogglesPerRow);
    }
    SelectionItem->SetActive(false);
    // The first toggle is switched on a moment later; it wears its check from the first frame, so
    // that its look does not flip when it does.
    if (engine::Object* first = SelectionRoot1->GetTransform().Child(0)) {
        if (auto* toggle = first->GetComponent<engine::Toggle>(); toggle && toggle->graphic) {
            toggle->graphic->SetEnabled(true);
        }
    }
    // Holds the row and looks the toggle up when the call fires, so a row destroyed within the 0.1
    // s is simply skipped.
    engine::Ref<engine::Object> firstRow = SelectionRoot1;
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [firstRow](std::any) {
            engine::Object* first = firstRow ? firstRow->GetTransform().Child(0) : nullptr;
            if (auto* toggle = first ? first->GetComponent<engine::Toggle>() : nullptr) {
                toggle->SetIsOn(true);
            }
        },
        {}, 0.1f);
}

void GameUI::showInkCost(engine::Object& toggle, UnitType type) {
    engine::Object* label = toggle.GetTransform().Find("Cost/CostTxt");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        return;  // a toggle model without a price badge
    }
    // Only the types from Knight to Giant have their price looked up by name; others get an empty
    // badge.
    text->text = type >= UnitType::Knight && type <= UnitType::Giant
                     ? engine::CounterText(Config::Instance().GetInkCost(UnitTypeName(type)))
                     : "";
}

void GameUI::onSelectionValueChanged(engine::Object&, const std::any& param, bool) {
    UnitManager::Instance().SelectedUnitType =
        static_cast<UnitType>(parseEntry(std::any_cast<std::string>(param)));
}

}  // namespace inkhold
