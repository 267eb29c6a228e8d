// ResizeTextContent: keeps the height of a text's rectangle equal to the height its text needs at
// the rectangle's width, every frame tick, with no check whether anything changed. It sits on the
// object of the text element; the scene sets the font. Frame ticks; main thread only.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace inkhold {

class ResizeTextContent : public engine::Behaviour {
    ENGINE_COMPONENT(ResizeTextContent)
    // Resource path of the text's font ("" is the UI's default font).
    std::string TxtFont;
    // The text measured last.
    std::string TxtStr;

    // The per-tick resize, also callable directly.
    void Resize();

    void FrameTick() override { Resize(); }
};

}  // namespace inkhold
