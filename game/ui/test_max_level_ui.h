// TestMaxLevelUI: the offer to play the current level with every unit at the highest unit level,
// for watching a rewarded advertisement.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class TestMaxLevelUI : public UIBase {
    ENGINE_COMPONENT(TestMaxLevelUI)
    engine::Ref<engine::Object> AdsBtn;
    engine::Ref<engine::Object> CloseBtn;

    void OnOpen(const std::vector<std::any>& param) override;

private:
    void onAdsBtnClicked(engine::Object& trans, const std::any& param);
    void onRewardVideoFinished(const std::string& num);
    void onCloseBtnClicked(engine::Object& trans, const std::any& param);
};

}  // namespace inkhold
