// Turns template and scene JSON into trees of template objects (not yet in the world). Format:
//   object:    {"name", "active", "layer" (name or number), "transform": {"position",
//               "rotation" (Euler degrees or quaternion), "scale"}, "components": [...],
//               "children": [...]}
//   component: {"type": "<registered name>", "enabled": flag, "<field>": value, ...}
//   scene:     {"name": "<scene name>", "objects": [object, ...]}
// Errors throw ContentError naming the file and the JSON path ("/children/0/components/1/Speed").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/json.h"

namespace engine {

// A template: one object tree. "@A/B" references resolve from its root.
std::unique_ptr<Object> BuildTemplate(json::View root, const std::string& file);

// A scene: its top-level objects in order. "@Root/Child" references start at a top-level name.
std::vector<std::unique_ptr<Object>> BuildScene(json::View root, const std::string& file);

}  // namespace engine
