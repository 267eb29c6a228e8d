// ShaderSet: when made, swaps its object's shader for the built-in one named ShaderPath: in the
// renderer's own copy of its material (objects sharing the material keep theirs), or, without a
// renderer, in its UI graphic's material. An unknown name is logged and changes nothing.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace inkhold {

class ShaderSet : public engine::Behaviour {
    ENGINE_COMPONENT(ShaderSet)
    std::string ShaderPath;

    void Created() override;
};

}  // namespace inkhold
