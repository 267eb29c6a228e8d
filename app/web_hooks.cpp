#include "app/web_hooks.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/battle_bot.h"
#include "app/script/json_out.h"
#include "app/script/snapshot.h"
#include "app/web_page.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/base_unit.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr size_t kFramesAveraged = 60;

struct Hooks {
    app::Snapshots snapshots;
    std::unique_ptr<inkhold::BattleBot> bot;
    int64_t presses = 0;
    std::string lastAnswer;                         // the text the latest call handed to the page
    std::array<double, kFramesAveraged> frameMs{};  // the latest frames' program time, a ring
    size_t framesSeen = 0;
};

Hooks* gHooks = nullptr;

constexpr float kEndless = 1e9f;  // hit points nobody gets through while frames are measured
const inkhold::UnitType kCrowdTypes[] = {inkhold::UnitType::Knight, inkhold::UnitType::Archer,
                                         inkhold::UnitType::HopLite, inkhold::UnitType::Dragon,
                                         inkhold::UnitType::Giant};

// One side in rows across the walkable ground, between z = zNear and z = zFar.
void placeSide(bool enemy, int count, float zNear, float zFar) {
    constexpr int kColumns = 27;
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        const float x = -6.5f + 0.5f * static_cast<float>(i % kColumns);
        const float z = zNear + (zFar - zNear) * static_cast<float>(i / kColumns) /
                                    static_cast<float>(rows > 1 ? rows - 1 : 1);
        inkhold::BaseUnit* unit = inkhold::UnitManager::Instance().CreateUnit(
            enemy, kCrowdTypes[i % std::size(kCrowdTypes)], {x, 0, z}, {0, 0, enemy ? -1.0f : 1.0f},
            1);
        if (unit != nullptr) {
            unit->HP = kEndless;
        }
    }
}

// A screen point (pixels, origin bottom-left) as {"x", "y"}, or {"error"} saying why there is none.
const char* answerPoint(std::optional<engine::Vec2> point, const std::string& whyNot) {
    app::JsonOut out = app::JsonOut::Object();
    if (point) {
        out.Add("x", app::JsonOut::ExactFloat(point->x));
        out.Add("y", app::JsonOut::ExactFloat(point->y));
    } else {
        out.Add("error", app::JsonOut::Text(whyNot));
    }
    gHooks->lastAnswer = out.Compact();
    return gHooks->lastAnswer.c_str();
}

}  // namespace

// The game's state now, and what it reported since the previous snapshot, as one line of JSON.
// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkhold_snapshot() {
    gHooks->lastAnswer = gHooks->snapshots.Take("page").Compact();
    return gHooks->lastAnswer.c_str();
}

// Where the centre of the UI object at `path` under the UI root is on the screen, as JSON (see
// answerPoint), so that the page's tests tap the real button. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkhold_ui_point(const char* path) {
    engine::Object* root =
        inkhold::UIManager::Exists() ? inkhold::UIManager::Instance().UIRoot() : nullptr;
    engine::Object* target = root ? root->GetTransform().Find(path) : nullptr;
    if (target == nullptr || !target->ActiveInHierarchy()) {
        return answerPoint(std::nullopt, std::string("no active UI object at \"") + path + "\"");
    }
    auto* rect = target->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return answerPoint(std::nullopt, std::string("\"") + path + "\" has no rect");
    }
    return answerPoint(rect->ScreenRect().Center(), "");
}

// Where the world point (x, y, z) is on the screen through the main camera, as JSON (see
// answerPoint). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkhold_ground_point(float x, float y, float z) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return answerPoint(std::nullopt, "no main camera");
    }
    engine::Vec3 p = camera->WorldToScreenPoint({x, y, z});
    if (p.z <= 0) {
        return answerPoint(std::nullopt, "the point is behind the main camera");
    }
    return answerPoint(engine::Vec2{p.x, p.y}, "");
}

// The battle bot plays (draws strokes through the pointer whenever a level counts down or runs)
// while on; a new seed starts a new bot.
extern "C" EMSCRIPTEN_KEEPALIVE void inkhold_autoplay(int on, int seed) {
    if (on == 0) {
        gHooks->bot.reset();
        return;
    }
    inkhold::BattleBotSettings settings;
    settings.seed = static_cast<uint64_t>(seed);
    gHooks->bot = std::make_unique<inkhold::BattleBot>(settings);
}

// Presses that reached the game's input step since the page loaded, touch and mouse alike.
extern "C" EMSCRIPTEN_KEEPALIVE double inkhold_presses() {
    return static_cast<double>(gHooks->presses);
}

// perSide units of every fighting type on each side, in rows, too tough to fall: a steady crowd
// for counting frames. Only in a level (its castle stands); false elsewhere.
extern "C" EMSCRIPTEN_KEEPALIVE int inkhold_place_crowd(int perSide) {
    if (!inkhold::Castal::Instance || perSide <= 0) {
        return 0;
    }
    placeSide(false, perSide, -2, -8);
    placeSide(true, perSide, 2, 12);
    return 1;
}

// What the layout audit finds in the UI as laid out now (engine/ui/layout_audit.h), within the
// safe area the caller knows the device to have (insets in canvas pixels), as a JSON array of
// texts; empty when every text and control fits. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkhold_layout_problems(double left, double top,
                                                                    double right, double bottom) {
    app::JsonOut out = app::JsonOut::Array();
    for (const std::string& problem :
         engine::Ui::AuditLayout({static_cast<float>(left), static_cast<float>(top),
                                  static_cast<float>(right), static_cast<float>(bottom)})) {
        out.Add(app::JsonOut::Text(problem));
    }
    gHooks->lastAnswer = out.Compact();
    return gHooks->lastAnswer.c_str();
}

// The program's own milliseconds per frame, averaged over the latest frames (0 before the first).
extern "C" EMSCRIPTEN_KEEPALIVE double inkhold_frame_ms() {
    const size_t count = std::min(gHooks->framesSeen, kFramesAveraged);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += gHooks->frameMs[i];
    }
    return count == 0 ? 0 : sum / static_cast<double>(count);
}

// 1 while a battle counts down or runs and the game is not suspended.
extern "C" EMSCRIPTEN_KEEPALIVE int inkhold_battle_running() {
    return app::WebPage::BattleRunning() ? 1 : 0;
}

namespace app::WebHooks {

void Begin() {
    if (gHooks == nullptr) {
        gHooks = new Hooks();  // lives as long as the page
    }
}

void AfterBoot() {
    engine::Pointer::SetInputStepWatcher([](const std::vector<engine::RawPointerEvent>& events) {
        for (const engine::RawPointerEvent& event : events) {
            if (event.kind == engine::RawPointerKind::Press) {
                ++gHooks->presses;
            }
        }
    });
}

void BeforeFrame() {
    if (gHooks->bot) {
        gHooks->bot->Update();
    }
}

void AfterFrame(double programMs) {
    gHooks->frameMs[gHooks->framesSeen % kFramesAveraged] = programMs;
    ++gHooks->framesSeen;
}

}  // namespace app::WebHooks
