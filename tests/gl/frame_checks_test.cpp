// Real frames from the GL renderer: every screen draws without GL errors, a battle shows each
// side's colour where its soldiers stand and round their feet, a struck unit's bar shows what it
// has left, and the number of draw calls does not grow with the number of units, struck or not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bot/battle_bot.h"
#include "engine/core/object.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_bridge.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/model_renderer.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/scenes.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/ui/ui_manager.h"
#include "gl/gl_game_test.h"
#include "support/ui_driver.h"

namespace {

using inkhold::UIManager;
using inkhold::UnitManager;
namespace ui = testing_support::ui;

// Drives the game to a known state, steps it so that frames are drawn, then judges the result in
// two ways: by the renderer's counters and by pixels read back from the framebuffer. World points
// are projected through the main camera to find the pixels to sample, and the helpers reduce those
// pixels to a colour count or an average. The counters describe the latest frame, so they are read
// before the next step, and a frame must be read back before units move on if positions are to
// match it. Colours are compared as blue minus red, which tells the two sides apart.
class FrameChecks : public testing_support::GlGameTest {
protected:
    void SetUp() override {
        GlGameTest::SetUp();
        Host().ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
        Host().ExpectAnswer("ShowInterstitialVideo", "AdsManager", "OnInterstitialFinish");
    }
    // How many distinct colours the frame has, counting a coarse grid of its pixels.
    static int DistinctColours(const engine::RgbaImage& frame) {
        std::vector<uint32_t> seen;
        // Every 16th pixel in each direction is enough: a 540 by 960 frame gives 34 by 60, or 2040
        // samples, which also bounds the linear search below.
        for (int y = 0; y < frame.height; y += 16) {
            for (int x = 0; x < frame.width; x += 16) {
                const uint8_t* p =
                    frame.pixels.data() + (static_cast<size_t>(y) * frame.width + x) * 4;
                // Dropping the low three bits leaves 32 levels per channel, packed into 15 bits,
                // so near shades count as one: 200 and 207 both become 25. Alpha is ignored.
                uint32_t colour = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
                if (std::find(seen.begin(), seen.end(), colour) == seen.end()) {
                    seen.push_back(colour);
                }
            }
        }
        return static_cast<int>(seen.size());
    }
    // The average colour of a small square around a screen point.
    engine::Color AverageAround(const engine::RgbaImage& frame, engine::Vec2 at, int radius) {
        engine::Color sum{0, 0, 0, 0};
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                int x = static_cast<int>(at.x) + dx;
                int y = static_cast<int>(at.y) + dy;
                // Pixels off the frame are neither summed nor counted, so a square at the edge
                // averages what is left of it: radius 1 around (0, 0) uses 4 pixels instead of 9.
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
                    continue;
                }
                engine::Color c = PixelAt(frame, x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
                ++count;
            }
        }
        // With the whole square off the frame nothing was counted, and the zero sum, alpha 0, is
        // returned rather than dividing by zero.
        return count == 0 ? sum : engine::Color{sum.r / count, sum.g / count, sum.b / count, 1};
    }
};

TEST_F(FrameChecks, EveryScreenDrawsWithoutGlErrors) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    for (const char* screen :
         {"MainUI", "SettingUI", "GameUI", "WinUI", "LoseUI", "TestMaxLevelUI"}) {
        SCOPED_TRACE(screen);
        UIManager::Instance().Open(screen, {});
        Step(3);
        const engine::gl::RenderStats& stats = Renderer().LastFrameStats();
        EXPECT_EQ(stats.glErrors, 0);
        EXPECT_GT(stats.drawCalls, 1);
        // A frame cleared to a single colour would count 1.
        EXPECT_GT(DistinctColours(Renderer().ReadFramebuffer()), 8);
        // Closed before the next screen opens, so that one screen's drawing cannot make up for
        // another that draws nothing.
        UIManager::Instance().Close(screen, {});
        Step();
    }
    // The counters above cover just the last of each screen's frames; the log also catches errors
    // from the frames between.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// With the frame checks off a frame never asks GL for errors: one made before it is still pending
// after it. With them on (the default) the frame finds it, counts it and logs it.
TEST_F(FrameChecks, FramesAskForGlErrorsOnlyWhileTheFrameChecksAreOn) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    Step(300);  // past the warm-up, whose own checks run either way
    ASSERT_TRUE(engine::gl::FrameErrorChecks());
    // GL keeps the error flag set until glGetError reads it, and a bind with a bad target changes
    // nothing else.
    const auto makeError = [] { glBindBuffer(0x1234, 0); };  // an enum GL does not know

    // No ASSERT stands between here and the switch back on, since its early return would leave the
    // checks off.
    engine::gl::SetFrameErrorChecks(false);
    makeError();
    Step();
    const int countedWhileOff = Renderer().LastFrameStats().glErrors;
    // Reading the flag also clears it. This has to come before the checks go back on, or the
    // leftover error would be counted in the next part.
    const GLenum pending = glGetError();
    engine::gl::SetFrameErrorChecks(true);
    EXPECT_EQ(countedWhileOff, 0);
    EXPECT_EQ(pending, static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);

    makeError();
    Step();
    EXPECT_EQ(Renderer().LastFrameStats().glErrors, 1);
    // The frame's own check has already taken the error, so none is left to read here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "GL_INVALID_ENUM"), 1);
}

TEST_F(FrameChecks, TheSimulatedAdvertisementDrawsOverTheMainScreen) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    engine::Color before = PixelAt(Renderer().ReadFramebuffer(), 270, 480);
    // The desktop host must be in place before the call, as it is the one that shows the overlay;
    // the cast further down relies on this bridge still being installed.
    engine::Host::UseBridge(std::make_unique<engine::DesktopHost>());
    engine::Host::Call("ShowRewardVideo");
    Step(2);
    engine::RgbaImage frame = Renderer().ReadFramebuffer();
    EXPECT_EQ(Renderer().LastFrameStats().glErrors, 0);
    // The dark card covers the middle of the screen; the Skip button on it is lighter.
    engine::Color card = PixelAt(frame, 270, 480);
    // A sum over three channels, so below 0.8 means an average under 0.27 on a scale of 0 to 1.
    EXPECT_LT(card.r + card.g + card.b, 0.8f);
    EXPECT_NE(card, before);
    engine::Object* skip = ui::Find(
        *static_cast<engine::DesktopHost&>(engine::Host::Bridge()).ShowingOverlay(), "Card/Skip");
    ASSERT_NE(skip, nullptr);
    engine::Vec2 skipAt = ui::PointOf(*skip);
    engine::Color button =
        PixelAt(frame, static_cast<int>(skipAt.x), static_cast<int>(skipAt.y) - 20);
    EXPECT_GT(button.r + button.g + button.b, card.r + card.g + card.b);
    // Set to a directory, the variable keeps the frame as a PNG for viewing; unset, nothing is
    // written.
    if (const char* keep = std::getenv("INKHOLD_KEEP_FRAMES")) {
        std::string error;
        EXPECT_TRUE(engine::WritePng(frame, std::string(keep) + "/advertisement.png", error))
            << error;
    }
}

TEST_F(FrameChecks, BattleShowsEachSidesColourWhereItsSoldiersStand) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    ui::Click(*UIManager::Instance().GetUITrans("MainUI"), "StartGameBtn");
    inkhold::BattleBot bot({7});
    auto soldiers = [] {
        int count = 0;
        for (const auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
            count += unit && unit->UType != inkhold::UnitType::Castle ? 1 : 0;
        }
        return count;
    };
    // The condition does work as well as test: each poll lets the bot act, so soldiers appear
    // while the frames run.
    ASSERT_TRUE(StepUntil(
        [&] {
            bot.Update();
            return soldiers() >= 6;
        },
        20));
    // The bot is no longer updated from here; the battle runs on by itself for these frames.
    Step(30);
    engine::RgbaImage frame = Renderer().ReadFramebuffer();
    ASSERT_GT(DistinctColours(frame), 30);
    EXPECT_EQ(Renderer().LastFrameStats().glErrors, 0);

    // Blue soldiers and red enemies: the body's colour shows through the light where each
    // stands, however the frame is lit.
    auto sideColour = [&](const UnitManager::Registry& side) {
        float blueOverRed = 0;
        int seen = 0;
        for (const auto& [id, unit] : side) {
            if (!unit || unit->UType == inkhold::UnitType::Castle) {
                continue;
            }
            // Aims 0.9 above the unit's position, at the body and not the ground. Nothing steps
            // after the frame was read, so the positions still match it.
            engine::Vec3 body = unit->Owner().GetTransform().Position() + engine::Vec3{0, 0.9f, 0};
            engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(body);
            // Skips units behind the camera or outside the 540 by 960 frame, whose projected
            // points have no pixel to sample.
            if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= 540 ||
                screen.y >= 960) {
                continue;
            }
            engine::Color c = AverageAround(frame, {screen.x, screen.y}, 1);
            blueOverRed += c.b - c.r;
            ++seen;
        }
        // With no unit in view the result is 0, which fails both sides' checks instead of passing
        // unseen.
        return seen == 0 ? 0.0f : blueOverRed / seen;
    };
    EXPECT_GT(sideColour(UnitManager::Instance().PlayerUnits), 0.15f);
    EXPECT_LT(sideColour(UnitManager::Instance().EnemyUnits), -0.15f);
}

TEST_F(FrameChecks, DrawCallsStayFlatFromTenToAThousandUnitsStruckOrNot) {
    inkhold::Config::Instance().LoadAll();
    auto drawCallsWith = [&](int perSide, bool struck) {
        EXPECT_TRUE(engine::Scenes::LoadNow("Scene1"));
        UnitManager::Instance().ClearUnits();
        // Lays each side out in a near-square grid: 5 units take 3 columns, 500 take 23. Dividing
        // by the column count keeps any number within the same 12 by 9 area, so the crowd gets
        // denser, not wider. Soldiers stay below z = 1 and enemies start at z = 2.
        int across = static_cast<int>(std::ceil(std::sqrt(perSide)));
        for (int i = 0; i < perSide; ++i) {
            float x = -6 + 12.0f * (i % across) / across;
            float z = 9.0f * (i / across) / across;
            inkhold::BaseUnit* soldier = UnitManager::Instance().CreateUnit(
                false, inkhold::UnitType::Knight, {x, 0, -8 + z}, {0, 0, 1}, 1);
            inkhold::BaseUnit* enemy = UnitManager::Instance().CreateUnit(
                true, inkhold::UnitType::Archer, {x, 0, 2 + z}, {0, 0, -1}, 1);
            if (struck) {
                // A third of the current HP marks the unit as struck while leaving most of its
                // health.
                soldier->OnDamage(soldier->HP / 3);
                enemy->OnDamage(enemy->HP / 3);
            }
        }
        Step(2);
        EXPECT_EQ(Renderer().LastFrameStats().glErrors, 0);
        return Renderer().LastSceneDrawCalls();
    };
    for (bool struck : {false, true}) {
        SCOPED_TRACE(struck ? "struck" : "idle");
        int few = drawCallsWith(5, struck);
        // The large crowd runs last, because the instance check below reads the counters of its
        // frame: 1000 units need at least 8000 instances idle and 9000 struck.
        int many = drawCallsWith(500, struck);
        EXPECT_GT(few, 0);
        EXPECT_EQ(many, few);
        // Each struck unit adds its bar, as an instance of the same draw.
        EXPECT_GE(Renderer().LastFrameStats().instances, 1000 * (struck ? 9 : 8));
    }
}

TEST_F(FrameChecks, RingsShowEachSideRoundItsFeetAndABarWhatAStruckUnitHasLeft) {
    inkhold::Config::Instance().LoadAll();
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    UnitManager::Instance().ClearUnits();
    inkhold::BaseUnit* soldier = UnitManager::Instance().CreateUnit(
        false, inkhold::UnitType::Knight, {-3, 0, -4}, {0, 0, 1}, 1);
    inkhold::BaseUnit* enemy = UnitManager::Instance().CreateUnit(true, inkhold::UnitType::Knight,
                                                                  {3, 0, -4}, {0, 0, -1}, 1);
    // Three quarters off leaves the quarter that the bar samples below depend on.
    soldier->OnDamage(soldier->HP * 0.75f);
    enemy->OnDamage(enemy->HP * 0.75f);
    Step(2);
    const engine::RgbaImage ringed = Renderer().ReadFramebuffer();
    const engine::Camera& camera = *engine::Camera::Main();
    auto colourAt = [&](const engine::RgbaImage& frame, engine::Vec3 world) {
        engine::Vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_GT(screen.z, 0);
        return AverageAround(frame, {screen.x, screen.y}, 1);
    };
    auto blueOverRed = [](engine::Color c) { return c.b - c.r; };

    // On the ground either side of each knight, inside its ring's band, against the same frame
    // drawn without rings.
    std::vector<std::pair<engine::Vec3, float>> beside;  // point, blue over red with the ring
    for (const inkhold::BaseUnit* unit : {soldier, enemy}) {
        auto& model = *unit->Owner().GetComponent<engine::ModelRenderer>();
        const engine::Vec3 foot = unit->GetTransform().Position();
        const float band = model.ringRadius * 0.9f;
        for (float side : {-1.0f, 1.0f}) {
            const engine::Vec3 point = foot + engine::Vec3{side * band, 0.03f, 0};
            // Keeps the world point with its colour, so that the same spot can be sampled again
            // once the ring is gone.
            beside.push_back({point, blueOverRed(colourAt(ringed, point))});
        }
        // Zero alpha takes the ring out of the next frame; the ringed one has already been read
        // back.
        model.ringColor.a = 0;
    }
    Step(1);
    const engine::RgbaImage bare = Renderer().ReadFramebuffer();
    for (size_t i = 0; i < beside.size(); ++i) {
        SCOPED_TRACE(testing::Message() << (i < 2 ? "soldier" : "enemy") << " side " << i % 2);
        // Subtracting the bare ground cancels its own tint and lighting and leaves the ring's
        // share. Entries 0 and 1 are the soldier's two sides, 2 and 3 the enemy's.
        const float shift = beside[i].second - blueOverRed(colourAt(bare, beside[i].first));
        if (i < 2) {
            EXPECT_GT(shift, 0.2f);
        } else {
            EXPECT_LT(shift, -0.2f);
        }
    }

    // A quarter of each bar is filled in its side's colour; the rest is a dark trough.
    const engine::Vec3 right = camera.GetTransform().Right();
    for (const inkhold::BaseUnit* unit : {soldier, enemy}) {
        SCOPED_TRACE(unit == soldier ? "soldier" : "enemy");
        const auto& model = *unit->Owner().GetComponent<engine::ModelRenderer>();
        ASSERT_TRUE(model.barVisible);
        const engine::Vec3 center =
            unit->GetTransform().LocalToWorld().TransformPoint({0, model.barHeight, 0});
        // Measured from the centre, the bar spans -0.5 to 0.5 of its width. A quarter filled
        // covers -0.5 to -0.25, with its middle at -0.375; the trough sample at +0.25 lies well
        // inside the empty part.
        const engine::Color filled = colourAt(bare, center - right * (model.barWidth * 0.375f));
        const engine::Color trough = colourAt(bare, center + right * (model.barWidth * 0.25f));
        // Compares two truths, so one line demands blue for the soldier and red for the enemy.
        EXPECT_EQ(blueOverRed(filled) > 0, unit == soldier);
        EXPECT_GT(std::fabs(blueOverRed(filled)), 0.4f);
        EXPECT_LT(trough.r + trough.g + trough.b, 0.6f);
    }
}

}  // namespace
