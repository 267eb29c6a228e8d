// Holders and markers that scenes carry for the render helpers: ShaderPack and TexturePack keep
// shaders and sprites referenced from the scene (so that the build keeps them), SortingOrder and
// ShaderRevert mark objects and do nothing. No code reads them; no clock.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace inkhold {

class ShaderPack : public engine::Behaviour {
    ENGINE_COMPONENT(ShaderPack)
    std::vector<std::string> ShaderList;  // built-in shader names
};

class TexturePack : public engine::Behaviour {
    ENGINE_COMPONENT(TexturePack)
    std::vector<std::string> SpList;  // sprite resource paths
};

class SortingOrder : public engine::Behaviour {
    ENGINE_COMPONENT(SortingOrder)
};

class ShaderRevert : public engine::Behaviour {
    ENGINE_COMPONENT(ShaderRevert)
};

}  // namespace inkhold
