/*
 * Runs a campaign as a loop of shopping, playing and being paid, with the diamonds and upgrade
 * levels held in the shared PlayerData rather than here. PlayCampaign visits the main screen
 * before each level, plays it until won or out of tries, and pays only a win. An advertisement not
 * used by PayWin is carried in advertisementDue_ to the next visit, which spends it.
 */
#include "tools/balance/economy.h"

#include <string>

#include "game/core/config.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"

namespace balance {
namespace {

using inkhold::Config;
using inkhold::GameManager;
using inkhold::PlayerData;

int unitPrice() {
    return Config::Instance()
        .RequireUnitData(PlayerData::Instance().UnitLevel())
        .Int("UpgradeCost");
}

// A level without an ink record gives -1, which the callers treat like the negative price of a top
// level: nothing to buy.
int inkPrice() {
    const inkhold::JsonRecord* ink =
        Config::Instance().GetInkConfig(std::to_string(PlayerData::Instance().InkLevel()));
    return ink ? ink->Int("UpgradeCost") : -1;
}

}  // namespace

void SimulatedPlayer::PayWin(int reward) {
    PlayerData& player = PlayerData::Instance();
    // With advertisements, a reward of 10 pays 20 and leaves none due; a reward of 0 pays nothing
    // and leaves one due for the next visit.
    const bool rewardRoad = ads_ == Ads::Rewarded && reward > 0;
    player.SetDiamond(player.Diamond() + reward * (rewardRoad ? kRewardedMultiplier : 1));
    advertisementDue_ = ads_ == Ads::Rewarded && !rewardRoad;
}

void SimulatedPlayer::VisitMainScreen() {
    PlayerData& player = PlayerData::Instance();
    GameManager& game = GameManager::Instance();
    // Prices are read again each round because an upgrade changes them. With 25 diamonds, a unit
    // price of 30 and an ink price of 20, the ink is bought.
    for (;;) {
        const int unitCost = unitPrice();
        const int inkCost = inkPrice();
        const bool unitOk = unitCost >= 0 && unitCost <= player.Diamond();
        const bool inkOk = inkCost >= 0 && inkCost <= player.Diamond();
        if (unitOk && (!inkOk || unitCost <= inkCost)) {
            game.UpgradeUnit();
        } else if (inkOk) {
            game.UpgradeInk();
        } else {
            break;
        }
    }
    if (!advertisementDue_) {
        return;
    }
    // Cleared before the choice, so an advertisement that finds nothing to upgrade is not saved
    // for later.
    advertisementDue_ = false;
    // A negative price marks the top level, which the main screen never offers for free.
    const int unitCost = unitPrice();
    const int inkCost = inkPrice();
    const bool unitFree = unitCost > player.Diamond();
    const bool inkFree = inkCost > player.Diamond();
    if (unitFree && (!inkFree || unitCost <= inkCost)) {
        game.UpgradeUnitFree();
    } else if (inkFree) {
        game.UpgradeInkFree();
    }
}

int PlayCampaign(int last, Ads ads, uint64_t seed,
                 const std::function<bool(const CampaignStep&)>& onStep) {
    PlayerData& player = PlayerData::Instance();
    SimulatedPlayer simulated(ads);
    int won = 0;
    for (int level = 1; level <= last; ++level) {
        player.SetCurLevel(level);
        simulated.VisitMainScreen();
        CampaignStep step;
        step.level = level;
        step.diamondsBefore = player.Diamond();
        step.inkLevel = player.InkLevel();
        step.unitLevel = player.UnitLevel();
        // Each try gets its own seed: with seed 1, level 3 is played with 4, 1004 and 2004. The
        // main screen is not visited between tries, and running out of time counts as a try not
        // won.
        for (step.tries = 1; step.tries <= kCampaignTries; ++step.tries) {
            step.result = PlayLevel({.seed = seed + static_cast<uint64_t>(level) +
                                             static_cast<uint64_t>(step.tries - 1) * 1000});
            if (step.result.state == inkhold::LevelState::Win) {
                break;
            }
        }
        const bool levelWon = step.result.state == inkhold::LevelState::Win;
        if (levelWon) {
            simulated.PayWin(step.result.reward);
            ++won;
        } else {
            // After the last failed try the loop has counted one too far, to 4, so the number is
            // set back to the 3 tries played.
            step.tries = kCampaignTries;
        }
        step.diamondsAfter = player.Diamond();
        // onStep comes first in the condition, so the level that ends the campaign is reported
        // too.
        if (!onStep(step) || !levelWon) {
            break;
        }
    }
    return won;
}

}  // namespace balance
