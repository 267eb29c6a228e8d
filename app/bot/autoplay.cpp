/*
 * Plays levels through the game's own screens and returns a tally. RunAutoplay stores the caller's
 * callback and hands over to playLevels, which waits for the main screen, buys upgrades, starts a
 * battle, lets a BattleBot draw until an end screen opens, then presses on or restarts. Everything
 * advances through frame(), which runs one engine frame and then the callback. A stop request is
 * kept in a flag shared by the whole file, so waits and clicks deep in the call chain unwind
 * without running more frames.
 */
#include "app/bot/autoplay.h"

#include <iomanip>
#include <ostream>
#include <random>

#include "app/bot/battle_bot.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/input/pointer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/ui/main_ui.h"
#include "game/ui/ui_manager.h"

namespace inkhold {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Longer than any level or screen may take before it counts as a stall.
constexpr double kStallSeconds = 600;
// At 1/60 s a frame this is 1.5 s of game frames.
constexpr int kEndScreenFrames = 90;

// The caller's step after each frame, and whether it asked to stop; set for one RunAutoplay.
AfterAutoplayFrame gAfterFrame;
bool gStopRequested = false;

// After a stop request this returns at once, so a click or an end-screen pause already under way
// finishes without advancing the game.
void frame() {
    if (gStopRequested) {
        return;
    }
    engine::FrameLoop::RunFrame(kFrame);
    if (gAfterFrame && !gAfterFrame()) {
        gStopRequested = true;
    }
}

// Tests the condition before each frame, so one that already holds costs no frame, and work placed
// inside it runs ahead of the frame. False means a stop request or a stall; callers check
// gStopRequested to tell them apart.
bool waitFor(const std::function<bool()>& done) {
    const double start = engine::Time::RealTimeSinceStartup();
    while (!done()) {
        if (gStopRequested || engine::Time::RealTimeSinceStartup() - start > kStallSeconds) {
            return false;
        }
        frame();
    }
    return true;
}

bool isOpen(const char* screen) {
    return UIManager::Exists() && UIManager::Instance().IsUIOpened(screen);
}

// Presses and releases at the middle of a UI object, a frame each, as a finger would.
void click(engine::Object& target) {
    engine::RectTransform* rect = target.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Taken once, so the release lands where the press did even if the object moves during the
    // press frame.
    engine::Vec2 at = rect->ScreenRect().Center();
    engine::Pointer::QueuePress(at);
    frame();
    engine::Pointer::QueueRelease(at);
    frame();
}

// A missing or inactive target is skipped silently; the caller's next wait then reports a stall if
// the screen does not change.
void clickOn(const char* screen, const char* path) {
    engine::Object* root = UIManager::Instance().GetUITrans(screen);
    engine::Object* target = root ? root->GetTransform().Find(path) : nullptr;
    if (target != nullptr && target->ActiveInHierarchy()) {
        click(*target);
    }
}

// Buys what the main screen offers for diamonds, as long as anything is affordable.
void buyUpgrades() {
    Config& config = Config::Instance();
    PlayerData& player = PlayerData::Instance();
    // Bounds the loop when a click buys nothing, for instance because the button is inactive and
    // the prices stay the same.
    for (int guard = 0; guard < 40; ++guard) {
        const JsonRecord* ink = config.GetInkConfig(std::to_string(player.InkLevel()));
        // Without a record for this ink level the cost is -1, which fails the >= 0 test below and
        // rules the purchase out.
        int inkCost = ink ? ink->Int("UpgradeCost") : -1;
        int unitCost = config.RequireUnitData(player.UnitLevel()).Int("UpgradeCost");
        bool unitOk = unitCost >= 0 && unitCost <= player.Diamond();
        bool inkOk = inkCost >= 0 && inkCost <= player.Diamond();
        // The cheaper affordable upgrade goes first, the unit on a tie. With 100 diamonds, unit 80
        // and ink 50, ink is bought; the next pass reads prices and diamonds afresh.
        if (unitOk && (!inkOk || unitCost <= inkCost)) {
            clickOn("MainUI", "UnitPanel/UnitUpgradeBtn");
        } else if (inkOk) {
            clickOn("MainUI", "InkPanel/InkUpgradeBtn");
        } else {
            return;
        }
    }
}

AutoplayReport playLevels(int levels, uint64_t seed, float skill, std::ostream& out) {
    AutoplayReport report;
    std::mt19937_64 random(seed);
    if (auto* host = dynamic_cast<engine::RecordingHost*>(&engine::Host::Bridge())) {
        // The simulated host shows every advertisement at once; rewarded ones pay double.
        host->ExpectAnswer("ShowInterstitialVideo", "AdsManager", "OnInterstitialFinish");
        host->SetAutoAnswer("ShowInterstitialVideo", "");
        host->ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
        host->SetAutoAnswer("ShowRewardVideo", "2");
    }
    if (!waitFor([] { return isOpen("MainUI"); })) {
        if (gStopRequested) {
            return report;
        }
        report.stalled = true;
        out << "autoplay: the main screen never opened\n";
        return report;
    }
    GameController& game = GameController::Instance();
    PlayerData& player = PlayerData::Instance();
    // Set after a loss: the restart button leads straight back into battle, so the next round
    // skips the upgrades and the start button.
    bool replaying = false;
    for (int played = 0; played < levels; ++played) {
        if (!replaying) {
            buyUpgrades();
        }
        const int level = player.CurLevel();
        const int diamondsBefore = player.Diamond();
        const std::string type = Config::Instance().RequirePlayableLevelData(level).Text("Type");
        if (!replaying) {
            clickOn("MainUI", "StartGameBtn");
        }
        BattleBotSettings settings;
        // Each attempt draws differently, replays included: with seed 7 the third attempt uses 9.
        settings.seed = seed + static_cast<uint64_t>(played);
        settings.skill = skill;
        BattleBot bot(settings);
        const double start = engine::Time::GameTime();
        int inkSpent = 0;
        int soldiers = 0;
        int lastId = UnitManager::Instance().NextID();
        int lastInk = game.InkRest;
        bool ended = waitFor([&] {
            // Runs once before each frame of the battle, as BattleBot requires.
            bot.Update();
            // Visits units with ids from lastId up, those added since the previous check, so each
            // soldier is counted once.
            for (auto it = UnitManager::Instance().PlayerUnits.upper_bound(lastId - 1);
                 it != UnitManager::Instance().PlayerUnits.end(); ++it) {
                if (it->second && it->second->UType != UnitType::Castle) {
                    ++soldiers;
                }
            }
            lastId = UnitManager::Instance().NextID();
            // Only drops count, since ink also refills: 40, 30, 35, 20 adds 10 and 15, giving 25.
            if (game.InkRest < lastInk) {
                inkSpent += lastInk - game.InkRest;
            }
            lastInk = game.InkRest;
            return isOpen("WinUI") || isOpen("LoseUI");
        });
        if (!ended) {
            if (gStopRequested) {
                return report;
            }
            report.stalled = true;
            out << "autoplay: level " << level << " never ended\n";
            return report;
        }
        // Read before the click below, which closes the end screen.
        const bool won = isOpen("WinUI");
        const double seconds = engine::Time::GameTime() - start;
        // A player reads the end screen before pressing on; so does the bot, which also lets a
        // window or a screenshot show the screen after its opening animation.
        for (int i = 0; i < kEndScreenFrames; ++i) {
            frame();
        }
        if (won) {
            ++report.wins;
            // One win in three takes the reward road through a rewarded advertisement.
            clickOn("WinUI", random() % 3 == 0 ? "Panel/AdsBtn" : "Panel/NextBtn");
            replaying = false;
            if (!waitFor([] { return isOpen("MainUI"); })) {
                if (gStopRequested) {
                    return report;
                }
                report.stalled = true;
                return report;
            }
        } else {
            ++report.losses;
            clickOn("LoseUI", "Panel/RestartBtn");
            replaying = true;
            // Both conditions are needed: the battle screen may still be open beneath the lose
            // screen.
            if (!waitFor([] { return isOpen("GameUI") && !isOpen("LoseUI"); })) {
                if (gStopRequested) {
                    return report;
                }
                report.stalled = true;
                return report;
            }
        }
        // Counted only once the next screen is up, so a run that ends during that wait has one
        // more win or loss than levels played.
        ++report.levelsPlayed;
        out << "autoplay: level " << std::setw(2) << level << "  type " << type << "  "
            << (won ? "win " : "lose") << "  " << std::fixed << std::setprecision(1) << seconds
            << " s  soldiers " << soldiers << "  ink " << inkSpent << "  diamonds "
            << diamondsBefore << " -> " << player.Diamond() << "\n";
    }
    out << "autoplay: " << report.levelsPlayed << " levels, " << report.wins << " won, "
        << report.losses << " lost; now at level " << player.CurLevel() << " with "
        << player.Diamond() << " diamonds, ink level " << player.InkLevel() << ", unit level "
        << player.UnitLevel() << "\n";
    return report;
}

}  // namespace

AutoplayReport RunAutoplay(int levels, uint64_t seed, std::ostream& out,
                           AfterAutoplayFrame afterFrame, float skill) {
    gAfterFrame = std::move(afterFrame);
    gStopRequested = false;
    AutoplayReport report = playLevels(levels, seed, skill, out);
    // A stop during the very last frame still sets this, even though every level was finished and
    // the summary printed.
    if (gStopRequested) {
        report.stopped = true;
        out << "autoplay: stopped after " << report.levelsPlayed << " levels\n";
    }
    gAfterFrame = nullptr;
    return report;
}

}  // namespace inkhold
