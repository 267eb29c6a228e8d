// The window's scene tree overlay reads and draws only: a battle played by the bot with the overlay
// opened, frozen, scrolled and closed along the way is the same, frame by frame, as one without.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/bot/autoplay.h"
#include "engine/input/pointer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scenes.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/tree_overlay.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"
#include "game/core/player_data.h"
#include "support/game_test.h"

namespace {

class TreeOverlayBattleTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        engine::FrameLoop::ClearSystem(engine::FrameStage::Draw);
        GameTest::TearDown();
    }

    // The bot's report, every unit's place, hit points and state after every frame, and the
    // stored progress at the end.
    std::string Play(bool withOverlay) {
        EXPECT_TRUE(engine::Scenes::LoadNow("Entry"));
        engine::TreeOverlay overlay;
        // Where the renderer would ask it: at the Draw stage, after the UI's draw list.
        engine::FrameLoop::SetSystem(engine::FrameStage::Draw, [&] {
            std::vector<engine::UiDrawItem> items = engine::Ui::CollectDrawList();
            if (withOverlay) {
                overlay.AddDrawItems(items, engine::Screen::Width(), engine::Screen::Height());
                for (const engine::TreeLine& line : overlay.Lines()) {
                    sawUnit_ = sawUnit_ || line.text.find("  id ") != std::string::npos;
                }
            }
        });
        std::ostringstream report;
        std::ostringstream trace;
        int frame = 0;
        inkhold::RunAutoplay(1, 3, report, [&] {
            ++frame;
            trace << frame;
            const inkhold::UnitManager& units = inkhold::UnitManager::Instance();
            for (const auto* registry : {&units.PlayerUnits, &units.EnemyUnits}) {
                for (const auto& [id, unit] : *registry) {
                    if (const inkhold::BaseUnit* u = unit.get()) {
                        const engine::Vec3 p = u->Owner().GetTransform().Position();
                        trace << ' ' << id << ':' << p.x << ',' << p.z << ',' << u->HP << ','
                              << static_cast<int>(u->CurState);
                    }
                }
            }
            trace << '\n';
            if (withOverlay) {
                switch (frame) {
                    case 20:
                    case 700:
                    case 760:
                        overlay.Toggle();
                        break;
                    case 400:
                    case 460:
                        overlay.ToggleFreeze();
                        break;
                    case 430:
                        overlay.Scroll(7);
                        break;
                    default:
                        break;
                }
            }
            return true;
        });
        engine::FrameLoop::ClearSystem(engine::FrameStage::Draw);
        const inkhold::PlayerData& player = inkhold::PlayerData::Instance();
        return report.str() + trace.str() + "level " + std::to_string(player.CurLevel()) +
               " diamonds " + std::to_string(player.Diamond()) + "\n";
    }

    bool sawUnit_ = false;
};

TEST_F(TreeOverlayBattleTest, ABattleWithTheTreeOverlayOpenPlaysAsOneWithout) {
    const std::string without = Play(false);
    TearDown();
    SetUp();
    const std::string with = Play(true);
    EXPECT_TRUE(sawUnit_) << "the overlay never showed a unit: the run checks nothing";
    EXPECT_THAT(without, testing::HasSubstr("win"));
    EXPECT_EQ(with, without);
}

}  // namespace
