// A purchase survives the process being killed at any moment: a child process buys ink levels in
// a loop through the real upgrade and the real file store and is killed at random moments; the
// file then always holds whole purchases, never diamonds paid for a level that was not raised.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/config.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "support/game_test.h"
#include "support/kill_trial.h"

namespace {
namespace fs = std::filesystem;

constexpr int32_t kStartDiamonds = 1000000;
constexpr int kInkLevels = 4000;  // more than a child buys before it is killed

// Every level costs one diamond, so a whole purchase history keeps this sum.
bool wholePurchases(int32_t inkLevel, int32_t diamonds) {
    return diamonds + (inkLevel - 1) == kStartDiamonds;
}

// Passes saves on to the file store, first announcing each: its ink level, negated when the
// values handed over hold a charge without its raise.
class AnnouncingStore : public engine::PrefsStore {
public:
    AnnouncingStore(std::unique_ptr<engine::PrefsStore> inner, int announce)
        : inner_(std::move(inner)), announce_(announce) {}

    std::map<std::string, int32_t> Load() override { return inner_->Load(); }
    bool Save(const std::map<std::string, int32_t>& values) override {
        int32_t level = values.at("InkLevel");
        testing_support::Announce(announce_,
                                  wholePurchases(level, values.at("Diamond")) ? level : -level);
        return inner_->Save(values);
    }
    std::string Describe() const override { return inner_->Describe(); }

private:
    std::unique_ptr<engine::PrefsStore> inner_;
    int announce_;
};

class PurchaseKillTest : public testing_support::GameTest {};

TEST_F(PurchaseKillTest, AKilledPurchaseKeepsBothTheChargeAndTheRaiseOrNeither) {
    const fs::path root = UseScratchAssets();
    std::string ink = "[";
    for (int level = 1; level <= kInkLevels; ++level) {
        ink += "{\"Level\": " + std::to_string(level) +
               ", \"UpgradeCost\": " + (level < kInkLevels ? "1" : "-1") + "},";
    }
    ink.back() = ']';
    WriteAsset("Resources/Configs/Level.json", R"([{"Level": 1}])");
    WriteAsset("Resources/Configs/UnitData.json", R"([{"Level": 1, "UpgradeCost": -1}])");
    WriteAsset("Resources/Configs/Ink.json", ink);
    WriteAsset("Resources/Configs/InkCost.json", R"([{"UnitType": "Knight", "Cost": 5}])");
    inkhold::Config::Instance().LoadAll();
    const fs::path file = root / "data" / "prefs.json";

    std::mt19937 random(20261225);
    // Wide enough that a build under the sanitizers, several times slower, still buys in most
    // trials.
    std::uniform_int_distribution<int> delayMicroseconds(0, 10000);
    int trialsWithPurchases = 0;
    int purchasesSaved = 0;
    int halfPurchasesSaved = 0;  // saves that held a charge without its raise
    int killsBetweenWrites = 0;  // while such a save was made, or before the raise that follows
    int killedMidSave = 0;       // a temporary file was left behind
    int progressLost = 0;        // it was
    constexpr int kTrials = 240;
    for (int trial = 0; trial < kTrials; ++trial) {
        ASSERT_TRUE(
            engine::FilePrefsStore(file).Save({{"Diamond", kStartDiamonds}, {"InkLevel", 1}}));
        std::vector<int32_t> announced = testing_support::RunAndKill(
            [&](int announce) {
                engine::Prefs::UseStore(std::make_unique<AnnouncingStore>(
                    std::make_unique<engine::FilePrefsStore>(file), announce));
                testing_support::Announce(announce, 0);  // started
                inkhold::PlayerData& player = inkhold::PlayerData::Instance();
                while (player.InkLevel() < kInkLevels) {
                    inkhold::GameManager::Instance().UpgradeInk();
                }
                for (;;) {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
            },
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_FALSE(HasFailure()) << "trial " << trial;

        std::map<std::string, int32_t> loaded = engine::FilePrefsStore(file).Load();
        const int32_t level = loaded["InkLevel"];
        const size_t count = announced.size();
        for (size_t i = 1; i < count; ++i) {
            purchasesSaved += announced[i] > 0 ? 1 : 0;
            halfPurchasesSaved += announced[i] < 0 ? 1 : 0;
        }
        // The kill came while a charge alone was being saved, or after, before its raise was.
        bool lastHalf = count > 1 && announced[count - 1] < 0;
        bool previousHalf = count > 2 && announced[count - 2] < 0;
        killsBetweenWrites += lastHalf || previousHalf ? 1 : 0;
        killedMidSave += log.Count(engine::LogLevel::Warning, "interrupted save");
        log.Clear();
        progressLost += wholePurchases(level, loaded["Diamond"]) ? 0 : 1;
        trialsWithPurchases += level > 1 ? 1 : 0;
    }
    std::printf(
        "%d trials, %d with purchases kept, %d purchases saved, %d saves of a charge alone, "
        "%d kills between a charge and its raise, %d kills in the middle of writing, %d with "
        "progress lost\n",
        kTrials, trialsWithPurchases, purchasesSaved, halfPurchasesSaved, killsBetweenWrites,
        killedMidSave, progressLost);
    RecordProperty("trials", kTrials);
    RecordProperty("killsBetweenWrites", killsBetweenWrites);
    RecordProperty("killedMidSave", killedMidSave);
    RecordProperty("progressLost", progressLost);
    // The delays must reach into the purchases themselves, or the trial proves nothing.
    EXPECT_GT(trialsWithPurchases, kTrials / 4);
    EXPECT_EQ(halfPurchasesSaved, 0);
    EXPECT_EQ(progressLost, 0);
}

}  // namespace
