// The gallery's tab row: each button shows its page and hides the others, so that every widget
// and effect of the game can be seen and tried one page at a time.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace inkhold {

class GalleryTabs : public engine::Behaviour {
    ENGINE_COMPONENT(GalleryTabs)
    // Buttons and pages pair up by position.
    std::vector<engine::Ref<engine::Object>> Buttons;
    std::vector<engine::Ref<engine::Object>> Pages;

    void FirstFrame() override;
    void ShowPage(size_t index);
};

}  // namespace inkhold
