// A fixture for the game's screens: the tables loaded, the first scene (with its AdsManager)
// loaded, and the recording host answering both kinds of advertisement back to the AdsManager.
// Screens are opened by name and their buttons clicked by path. Main thread, test frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/scene/scenes.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace testing_support {

class ScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));  // the AdsManager
        Host().ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
        Host().ExpectAnswer("ShowInterstitialVideo", "AdsManager", "OnInterstitialFinish");
    }
    engine::Object& Screen(const std::string& name) {
        inkhold::UIManager::Instance().Open(name, {});
        Step();
        return *inkhold::UIManager::Instance().GetUITrans(name);
    }
    void ClickPath(engine::Object& screen, const std::string& path) {
        engine::Object* button = ui::Find(screen, path);
        ASSERT_NE(button, nullptr) << path;
        ui::Click(*button);
    }
    inkhold::PlayerData& player() { return inkhold::PlayerData::Instance(); }
};

}  // namespace testing_support
