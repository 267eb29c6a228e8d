// Shared materials by resource path: "Materials/Ground" is Resources/Materials/Ground.mat.json,
//   {"shader": "Standard", "colors": {"_Color": "#8FBF5A"}, "floats": {"_Glossiness": 0.2},
//    "textures": {"_MainTex": "Textures/Grass"}}
// Loaded once and cached by file for the run (the reset empties the cache); everyone who loads a
// path shares one material. Renderers name theirs in templates as "sharedMaterial". Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/render/material.h"
#include "engine/scene/fields.h"

namespace engine::Materials {

// The shared material at that path; null with a logged error when it is missing or damaged.
MaterialPtr Load(std::string_view resourcePath);
// The same, throwing ContentError (naming the file and JSON path) instead of logging.
MaterialPtr LoadOrThrow(std::string_view resourcePath);
// One material file's JSON; `name` becomes the material's name. Unknown shaders, properties the
// shader does not read and values of the wrong kind throw ContentError.
Material Parse(json::View root, const std::string& file, std::string name);

// A material of the built-in shader with nothing set: what a renderer without one draws with.
// Null for an unknown shader name.
const Material* DefaultFor(std::string_view shaderName);

// Content check: every "*.mat.json" under Resources/ of the current assets root.
std::vector<std::string> CheckAll();
void ClearCache();

}  // namespace engine::Materials

namespace engine {

// A shared material by resource path; "" or null is none. A missing or damaged material is an
// error of the template that names it. Copies share the material.
template <>
struct FieldCodec<MaterialPtr> {
    static void Read(json::View v, MaterialPtr& out, const ReadContext& ctx);
    static void Copy(const MaterialPtr& src, MaterialPtr& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
