// RenderSorting: gives its object a drawing order of its own, Depth above a base order that the
// code placing it passes in (a screen's sorting order), through a canvas on the object that sorts
// by itself. The canvas it attaches stays. Main thread; no clock.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class RenderSorting : public engine::Behaviour {
    ENGINE_COMPONENT(RenderSorting)
    int Depth = 0;  // added to the base order

    // Takes the object's canvas (attaching one when it has none), lets it sort by its own order
    // and sets that order to mainSorting + Depth.
    void SetDepth(int mainSorting);
};

}  // namespace inkhold
