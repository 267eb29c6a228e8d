// ContentSizeFitter: sizes its object's rectangle to what the object asks for: the space its
// layout group needs for the children, or its text's or picture's own size (Ui::PreferredSize).
// Applied by the layout pass before the parent arranges its children.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
    ENGINE_COMPONENT(ContentSizeFitter)
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
