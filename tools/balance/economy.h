// The simulated player whose progress the balance is measured with: what a win pays into the
// diamonds and what is bought on the main screen afterwards, for a player who never watches
// rewarded advertisements and for one who does. The balance tool and the balance tests share it,
// so both measure the same campaign. Works on PlayerData through GameManager's upgrades, as the
// main screen's buttons do.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/balance/level_play.h"

namespace balance {

enum class Ads { Never, Rewarded };

// What the hosts answer for a rewarded advertisement watched to the end: the win screen's reward
// road pays this many times the level's reward.
constexpr int kRewardedMultiplier = 2;

// The simulated player of one campaign. With advertisements it watches one rewarded
// advertisement per level won: on the win screen, for the reward road, where the level pays
// anything; else on the next visit of the main screen, for a free upgrade. (The main screen offers
// a free upgrade after every purchase that leaves a price uncovered; a player who took them all
// would own the top levels after the first level.)
class SimulatedPlayer {
public:
    explicit SimulatedPlayer(Ads ads) : ads_(ads) {}

    // The win screen's road: the plain reward without advertisements, the reward road with them.
    void PayWin(int reward);
    // The main screen between two levels: paid upgrades as long as one is affordable, the
    // cheaper of the two first (the unit upgrade on a tie); then the free upgrade of the cheaper
    // track whose price is not covered, if an advertisement is due.
    void VisitMainScreen();

private:
    Ads ads_;
    bool advertisementDue_ = false;
};

// One level of a campaign as the simulated player played it.
struct CampaignStep {
    int level = 0;
    int diamondsBefore = 0;  // after the main screen's purchases, as the level starts
    int inkLevel = 0;
    int unitLevel = 0;
    int tries = 0;  // 1 when won at the first go
    LevelResult result;
    int diamondsAfter = 0;  // once the win is paid
};

// A player who loses replays the level, with the bot's next seed, at most this many times in all.
constexpr int kCampaignTries = 3;

// Plays levels 1 to `last` in order from a fresh player (the diamonds and levels PlayerData
// starts with) at full skill, with the bot's seed `seed` + level (+ the try), the main screen
// visited before every level. Each step goes to `onStep` as it ends; it stops early at a level
// not won in kCampaignTries or when `onStep` returns false. Returns the number of levels won.
int PlayCampaign(int last, Ads ads, uint64_t seed,
                 const std::function<bool(const CampaignStep&)>& onStep);

}  // namespace balance
