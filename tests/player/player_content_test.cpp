// The player's web page packs the content without the development scenes and links the game
// without their code (inkhold_dev). This program does the same, which is why it is one of its
// own: every scene and template the page ships must load with the game's components alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/runtime/validate.h"
#include "game/game_install.h"
#include "support/engine_test.h"

namespace {

class PlayerContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        inkhold::InstallGame();
        EngineTest::SetUp();
    }
};

TEST_F(PlayerContentTest, WhatThePageShipsNeedsNoDevelopmentCode) {
    const std::filesystem::path root = UseScratchCopyOfAssets();
    std::istringstream devAssets(INKHOLD_DEV_ASSETS);  // relative to the content folder
    for (std::string relative; std::getline(devAssets, relative, ',');) {
        ASSERT_TRUE(std::filesystem::exists(root / relative)) << relative;
        std::filesystem::remove_all(root / relative);
    }
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(root);
    EXPECT_THAT(report.errors, testing::IsEmpty());
    EXPECT_GE(report.scenes, 4);
}

}  // namespace
