#include "app/bot/battle_bot.h"

#include <algorithm>
#include <string>

#include "engine/input/pointer.h"
#include "engine/json/json.h"
#include "engine/render/camera.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"

namespace inkhold {
namespace {

// The battlefield part where the player's soldiers are drawn (x across, z towards the enemy).
constexpr float kFieldHalfWidth = 6.0f;
constexpr float kFrontZ = 1.0f;
constexpr float kBackZ = -4.5f;

// What a skill of 0 is like: strokes use a quarter of what the ink pays, come two seconds (of
// 1/60 s frames) apart, and stand by the castle; a skill of 1 is the bot at its best.
constexpr float kLeastShareSpent = 0.25f;
constexpr int kMostWaitFrames = 120;

// Spacing of soldiers on a stroke, by unit type (as the drawing places them).
float spacingOf(UnitType type) {
    switch (type) {
        case UnitType::Knight:
            return 3;
        case UnitType::Archer:
        case UnitType::HopLite:
            return 2;
        case UnitType::Dragon:
        case UnitType::Giant:
            return 4;
        default:
            return 0;
    }
}

std::vector<UnitType> offeredTypes() {
    const JsonRecord& level =
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel());
    std::string text = level.Text("UnitTypeSelection");
    std::vector<UnitType> types;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::optional<int32_t> value = engine::json::ParseInt(
            text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (value && *value >= 0 && *value <= 4) {
            types.push_back(static_cast<UnitType>(*value));
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return types;
}

}  // namespace

BattleBot::BattleBot(BattleBotSettings settings) : settings_(settings), random_(settings.seed) {
    settings_.skill = std::clamp(settings_.skill, 0.0f, 1.0f);
}

bool BattleBot::project(engine::Vec3 world, engine::Vec2& screen) const {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    engine::Vec3 p = camera->WorldToScreenPoint(world);
    screen = {p.x, p.y};
    return p.z > 0;
}

void BattleBot::Update() {
    LevelState state = GameController::Instance().CurLevelState();
    if (state != LevelState::CountingDown && state != LevelState::Running) {
        if (!pressed_) {
            spentOpening_ = false;  // the next level starts with an opening stroke again
        }
        return;
    }
    if (!pending_.empty()) {
        engine::Vec2 next = pending_.front();
        pending_.erase(pending_.begin());
        if (!pressed_) {
            engine::Pointer::QueuePress(next);
            pressed_ = true;
        } else {
            engine::Pointer::QueueMove(next);
        }
        return;
    }
    if (pressed_) {
        engine::Pointer::QueueRelease(engine::Pointer::Current().position);
        pressed_ = false;
        ++strokes_;
        idleFrames_ = 0;
        return;
    }
    // A weaker player takes a while before the next stroke.
    const int wait = static_cast<int>((1 - settings_.skill) * kMostWaitFrames);
    if (idleFrames_ < wait) {
        ++idleFrames_;
        return;
    }
    planStroke();
}

void BattleBot::planStroke() {
    GameController& game = GameController::Instance();
    Config& config = Config::Instance();
    const JsonRecord* ink = config.GetInkConfig(std::to_string(PlayerData::Instance().InkLevel()));
    if (ink == nullptr) {
        return;
    }
    const int inkMax = ink->Int("Max");
    if (spentOpening_ && game.InkRest < settings_.spendThreshold * static_cast<float>(inkMax)) {
        return;
    }
    std::vector<UnitType> candidates;
    for (UnitType type : offeredTypes()) {
        int cost = config.GetInkCost(UnitTypeName(type));
        if (cost > 0 && cost * 2 <= game.InkRest) {
            candidates.push_back(type);
        }
    }
    if (candidates.empty()) {
        return;
    }
    UnitType type = candidates[random_() % candidates.size()];
    UnitManager::Instance().SelectedUnitType = type;
    const float spacing = spacingOf(type);
    const int cost = config.GetInkCost(UnitTypeName(type));
    const int affordable = game.InkRest / cost;
    const int perRow = static_cast<int>(2 * kFieldHalfWidth / spacing);
    int soldiers = std::min(affordable, perRow);
    if (settings_.skill < 1) {
        const float share = kLeastShareSpent + (1 - kLeastShareSpent) * settings_.skill;
        soldiers = std::max(1, static_cast<int>(static_cast<float>(soldiers) * share));
    }
    // The recorded stroke must span soldiers x spacing; the last finger position is not recorded.
    const float length = static_cast<float>(soldiers) * spacing + settings_.fingerStep;
    std::uniform_real_distribution<float> depth(type == UnitType::Archer ? kBackZ : kBackZ + 2,
                                                kFrontZ);
    // The best place is anywhere in reach of the enemy; a weaker player keeps near the castle.
    const float reach = depth(random_);
    const float z = settings_.skill < 1 ? kBackZ + (reach - kBackZ) * settings_.skill : reach;
    std::uniform_real_distribution<float> shift(
        -kFieldHalfWidth, std::max(-kFieldHalfWidth, kFieldHalfWidth - length));
    const float x0 = shift(random_);
    pending_.clear();
    for (float x = x0;; x += settings_.fingerStep) {
        engine::Vec2 screen;
        if (!project({std::min(x, x0 + length + settings_.fingerStep), 0, z}, screen)) {
            pending_.clear();
            return;
        }
        pending_.push_back(screen);
        if (x >= x0 + length + settings_.fingerStep) {
            break;
        }
    }
    spentOpening_ = true;
}

}  // namespace inkhold
