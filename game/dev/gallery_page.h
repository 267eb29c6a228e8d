// One page of the gallery: a UI template (by resource path) copied under this object when it is
// made, so that each part of the gallery is authored and checked as its own template.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace inkhold {

class GalleryPage : public engine::Behaviour {
    ENGINE_COMPONENT(GalleryPage)
    std::string Template;

    void Created() override;
};

}  // namespace inkhold
