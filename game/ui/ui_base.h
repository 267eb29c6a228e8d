// UIBase: the base component of every screen. A screen is a stored template with a canvas on its
// own object; the UIManager opens it by name, gives it a depth in its layer and closes it again.
#pragma once

#include <any>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/fields.h"

namespace inkhold {

enum class UILayer { Bottom = 0, Midle = 1, Top = 2, Guide = 3 };

class UIBase : public engine::Behaviour {
    ENGINE_COMPONENT(UIBase)
    UILayer Layer = UILayer::Midle;

    // The sorting order of the canvas on the screen's own object.
    int Depth() const;
    void SetDepth(int depth);

    // Lets the screen's canvas sort by its own order, independent of the canvas above it.
    void Init();
    virtual void OnOpen(const std::vector<std::any>& param);
    virtual void OnClose(const std::vector<std::any>& param);
    virtual void OnRefresh();
};

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::UILayer, "Bottom", "Midle", "Top", "Guide")
