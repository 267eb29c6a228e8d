// The layout check: every screen of the game, in every state a player meets it (main, settings,
// trial, battle counting down and running, win, lose, an advertisement over each where one
// shows), drawn at window and phone sizes of both orientations, notched phones among them, with
// counters at the largest values stored numbers hold. Each state fails on every text or control
// that leaves the screen or its safe area, crosses another, wraps or spills out of its box.
// With INKHOLD_LAYOUT_SHEET=<folder> it also writes a small picture of every state there and a
// page that shows them side by side (scripts/screenshots keeps one in docs/layout/).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/host/ad_overlay.h"
#include "engine/input/pointer.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/scenes.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/safe_area.h"
#include "engine/window/window.h"
#include "game/battle/castal.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "gl/gl_game_test.h"
#include "support/ui_driver.h"

namespace {

using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UIManager;
namespace ui = testing_support::ui;

// Played with the table's level 13, a coin-box level.
constexpr int kCoinBoxLevelNearTheLargest = INT_MAX - 4;

struct Surface {
    const char* name;
    int width;
    int height;
    engine::SafeInsets insets;  // pixels
};

// Desktop windows of both shapes and sizes (the smallest supported one among them), a narrow
// tall window, and phones at 3 device pixels per point with a notch and a home indicator (59 and
// 34 points), upright and turned. Larger windows of these shapes scale the same layouts up.
const Surface kSurfaces[] = {
    {"540x960", 540, 960, {}},
    {"320x480", 320, 480, {}},
    {"1080x1920", 1080, 1920, {}},
    {"960x540", 960, 540, {}},
    {"360x1000", 360, 1000, {}},
    {"2560x1440", 2560, 1440, {}},
    {"phone-notch-1170x2532", 1170, 2532, {0, 177, 0, 102}},
    {"phone-landscape-2532x1170", 2532, 1170, {177, 0, 177, 63}},
};

// Where the pictures go: a thumbnail per state, and one page for all of them.
class ContactSheet {
public:
    static ContactSheet& Get() {
        static ContactSheet sheet;
        return sheet;
    }
    bool Enabled() const { return !folder_.empty(); }
    void Add(const std::string& surface, const std::string& state, const engine::RgbaImage& frame) {
        const std::string file = surface + "-" + state + ".png";
        std::string error;
        EXPECT_TRUE(engine::WritePng(thumbnail(frame), folder_ / file, error)) << error;
        rows_[surface].push_back({state, file});
        writePage();
    }

private:
    struct Shot {
        std::string state;
        std::string file;
    };
    ContactSheet() {
        if (const char* folder = std::getenv("INKHOLD_LAYOUT_SHEET")) {
            folder_ = folder;
            std::filesystem::create_directories(folder_);
        }
    }
    // Box-filtered down to kHeight rows, so the page stays small.
    static engine::RgbaImage thumbnail(const engine::RgbaImage& frame) {
        constexpr int kHeight = 240;
        const int step = std::max(1, (frame.height + kHeight - 1) / kHeight);
        engine::RgbaImage small;
        small.width = frame.width / step;
        small.height = frame.height / step;
        small.pixels.resize(static_cast<size_t>(small.width) * small.height * 4);
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < step; ++dy) {
                        for (int dx = 0; dx < step; ++dx) {
                            size_t at = (static_cast<size_t>(y * step + dy) * frame.width +
                                         static_cast<size_t>(x * step + dx)) *
                                            4 +
                                        c;
                            sum += frame.pixels[at];
                        }
                    }
                    small.pixels[(static_cast<size_t>(y) * small.width + x) * 4 + c] =
                        static_cast<uint8_t>(sum / (step * step));
                }
            }
        }
        return small;
    }
    void writePage() const {
        std::ofstream page(folder_ / "index.html");
        page << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Inkhold screens at every "
                "size</title>\n<style>body{font-family:sans-serif;background:#222;color:#eee}"
                "figure{display:inline-block;margin:4px;vertical-align:top}"
                "figcaption{font-size:12px}</style>\n<h1>Inkhold screens at every size</h1>\n"
                "<p>Made by the layout check (scripts/screenshots). Phones with a notch are "
                "drawn with their safe-area insets.</p>\n";
        for (const Surface& surface : kSurfaces) {
            auto row = rows_.find(surface.name);
            if (row == rows_.end()) {
                continue;
            }
            page << "<h2>" << surface.name << "</h2>\n";
            for (const Shot& shot : row->second) {
                page << "<figure><img src=\"" << shot.file << "\" alt=\"" << shot.state
                     << "\"><figcaption>" << shot.state << "</figcaption></figure>\n";
            }
        }
    }

    std::filesystem::path folder_;
    std::map<std::string, std::vector<Shot>> rows_;
};

class ScreenLayout : public testing_support::GlGameTest,
                     public ::testing::WithParamInterface<Surface> {
protected:
    void SetUp() override {
        GlGameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const Surface& surface = GetParam();
        ASSERT_TRUE(SharedWindow().Resize(surface.width, surface.height));
        ASSERT_EQ(engine::Screen::Width(), surface.width);
        ASSERT_EQ(engine::Screen::Height(), surface.height);
        engine::Ui::SetSafeInsets(surface.insets);
        // Counters at the largest values they can hold, in a coin-box level (its reward shows)
        // whose group of ten runs past the largest level.
        inkhold::PlayerData::Instance().SetDiamond(INT_MAX);
        inkhold::PlayerData::Instance().SetCurLevel(kCoinBoxLevelNearTheLargest);
    }

    // The state as drawn now: its audit, and its picture on the sheet.
    void Check(const std::string& state) {
        Step();
        for (const std::string& problem : engine::Ui::AuditLayout()) {
            ADD_FAILURE() << GetParam().name << ", " << state << ": " << problem;
        }
        EXPECT_EQ(Renderer().LastFrameStats().glErrors, 0) << state;
        if (ContactSheet::Get().Enabled()) {
            ContactSheet::Get().Add(GetParam().name, state, Renderer().ReadFramebuffer());
        }
    }
    // The same state with a simulated advertisement over it, removed again afterwards.
    void CheckWithAdvertisement(const std::string& state, engine::AdKind kind) {
        engine::Object& overlay = engine::ShowAdOverlay(kind, 60, [](engine::AdEnd) {});
        Check(state + (kind == engine::AdKind::Reward ? "-with-reward-ad" : "-with-interstitial"));
        overlay.Destroy();
        Step();
    }
};

TEST_P(ScreenLayout, EveryScreenFitsWithoutOverlapsOrWraps) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    Check("main");
    CheckWithAdvertisement("main", engine::AdKind::Reward);

    UIManager::Instance().Open("SettingUI", {});
    Check("settings");
    UIManager::Instance().Close("SettingUI", {});

    UIManager::Instance().Open("TestMaxLevelUI", {});
    Check("trial");
    CheckWithAdvertisement("trial", engine::AdKind::Reward);
    UIManager::Instance().Close("TestMaxLevelUI", {});
    Step();

    engine::Object* start = ui::Find(*UIManager::Instance().GetUITrans("MainUI"), "StartGameBtn");
    ASSERT_NE(start, nullptr);
    ui::Click(*start);
    ASSERT_TRUE(StepUntil(
        [] {
            return GameController::Instance().CurLevelState() == LevelState::CountingDown &&
                   inkhold::Castal::Instance && IsOpen("GameUI");
        },
        10));
    StepSeconds(0.5);
    Check("battle-countdown");
    ASSERT_TRUE(StepUntil(
        [] { return GameController::Instance().CurLevelState() == LevelState::Running; }, 6));
    StepSeconds(1);
    GameController::Instance().RewardThisLevel = static_cast<float>(INT_MAX);
    GameController::Instance().AddRewardThisLevel(0);
    Check("battle-running");

    ASSERT_TRUE(GameController::Instance().SettleLevel(LevelState::Win));
    ASSERT_TRUE(StepUntil([] { return IsOpen("WinUI"); }, 2));
    Check("win");
    CheckWithAdvertisement("win", engine::AdKind::Reward);
    CheckWithAdvertisement("win", engine::AdKind::Interstitial);
    UIManager::Instance().Close("WinUI", {});

    UIManager::Instance().Open("LoseUI", {});
    Check("lose");
    CheckWithAdvertisement("lose", engine::AdKind::Interstitial);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ScreenLayout, ::testing::ValuesIn(kSurfaces),
                         [](const ::testing::TestParamInfo<Surface>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
