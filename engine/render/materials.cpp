/*
 * Turns material files into shared Material objects. A load resolves the resource path to a file,
 * looks that file up in the cache, and on a miss reads and parses it, checking each property
 * against the shader it names. Failures travel as exceptions from the parser through LoadOrThrow;
 * Load turns them into a log line and null, and CheckAll gathers them into a list. Default
 * materials live in a map of their own, apart from the cache. Neither map has a lock, so calls
 * must stay on one thread.
 */
#include "engine/render/materials.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace engine::Materials {
namespace {
constexpr std::string_view kExtension = ".mat.json";

// Keyed by the resolved file, not by the resource path asked for.
std::map<std::string, MaterialPtr, std::less<>>& cache() {
    static std::map<std::string, MaterialPtr, std::less<>> byFile;
    return byFile;
}

const char* kindName(ShaderPropertyKind kind) {
    switch (kind) {
        case ShaderPropertyKind::Color:
            return "colour";
        case ShaderPropertyKind::Number:
            return "number";
        case ShaderPropertyKind::Texture:
            return "texture";
    }
    // Reached only by a kind that the switch does not list.
    return "other";
}

// Used in error text, as in "_Color (colour), _MainTex (texture)"; empty for a shader without
// properties.
std::string propertyList(const Shader& shader) {
    std::string list;
    for (const ShaderProperty& p : shader.properties) {
        list += (list.empty() ? "" : ", ") + p.name + " (" + kindName(p.kind) + ")";
    }
    return list;
}

// Reads one of "colors", "floats", "textures": an object of property name to value.
template <typename Apply>
void readSection(json::View root, std::string_view key, ShaderPropertyKind kind,
                 const Shader& shader, const ReadContext& ctx, Apply&& apply) {
    // A missing section is no error: its properties stay unset and read as the fallback.
    std::optional<json::View> section = root.Find(key);
    if (!section) {
        return;
    }
    ReadContext at = ctx.At(key);
    if (!section->IsObject()) {
        at.Fail(std::string("expected an object of property names to values, found ") +
                KindName(section->GetKind()));
    }
    section->ForEachMember([&](std::string_view property, json::View value) {
        const ShaderProperty* known = shader.FindProperty(property);
        // The kind must match as well as the name, so a number property listed under "colors" is
        // refused instead of being stored where the shader would not look for it.
        if (known == nullptr || known->kind != kind) {
            at.At(property).Fail("shader \"" + shader.name + "\" has no " + kindName(kind) +
                                 " property \"" + std::string(property) + "\"; it reads " +
                                 propertyList(shader));
        }
        apply(property, value, at.At(property));
    });
}
}  // namespace

Material Parse(json::View root, const std::string& file, std::string name) {
    // ReadContext needs a list for reference fixups; this one is dropped when Parse returns.
    std::vector<ReferenceFixup> unused;
    ReadContext ctx{file, "", unused};
    if (!root.IsObject()) {
        ctx.Fail(std::string("expected a material object, found ") + KindName(root.GetKind()));
    }
    // Unknown keys are refused before anything is read, so a misspelt "color" is reported and not
    // silently skipped.
    root.ForEachMember([&](std::string_view key, json::View) {
        if (key != "shader" && key != "colors" && key != "floats" && key != "textures") {
            ctx.At(key).Fail("unknown material field (shader, colors, floats, textures)");
        }
    });
    std::optional<json::View> shaderName = root.Find("shader");
    if (!shaderName || !shaderName->IsString()) {
        ctx.At("shader").Fail("expected the name of a built-in shader");
    }
    // The shader comes before the sections, whatever their order in the file, because each section
    // is checked against its properties.
    const Shader* shader = FindShader(shaderName->AsString());
    if (shader == nullptr) {
        std::string known;
        for (const Shader& s : BuiltInShaders()) {
            known += (known.empty() ? "" : ", ") + s.name;
        }
        ctx.At("shader").Fail("unknown shader \"" + shaderName->AsString() + "\" (" + known + ")");
    }
    Material material(*shader, std::move(name));
    readSection(root, "colors", ShaderPropertyKind::Color, *shader, ctx,
                [&](std::string_view property, json::View value, const ReadContext& at) {
                    Color color;
                    FieldCodec<Color>::Read(value, color, at);
                    material.SetColor(property, color);
                });
    readSection(root, "floats", ShaderPropertyKind::Number, *shader, ctx,
                [&](std::string_view property, json::View value, const ReadContext& at) {
                    float number = 0;
                    FieldCodec<float>::Read(value, number, at);
                    material.SetFloat(property, number);
                });
    readSection(root, "textures", ShaderPropertyKind::Texture, *shader, ctx,
                [&](std::string_view property, json::View value, const ReadContext& at) {
                    std::string path;
                    FieldCodec<std::string>::Read(value, path, at);
                    material.SetTexture(property, std::move(path));
                });
    return material;
}

MaterialPtr LoadOrThrow(std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, {kExtension});
    if (!file) {
        throw ContentError((Resources::AssetsRoot() / "Resources").string() + "/" +
                               std::string(resourcePath) + std::string(kExtension),
                           "", "material not found");
    }
    // Two resource paths that resolve to the same file share one material, which keeps the name of
    // the path that loaded it first.
    const std::string key = file->string();
    if (auto it = cache().find(key); it != cache().end()) {
        return it->second;
    }
    std::optional<std::string> text = Resources::ReadFile(*file);
    if (!text) {
        throw ContentError(key, "", "cannot be read");
    }
    json::Document doc = json::Document::Parse(*text, key);
    auto material = std::make_shared<Material>(Parse(doc.Root(), key, std::string(resourcePath)));
    // Stored only after parsing succeeds, so a file that failed is read again on the next load.
    cache().emplace(key, material);
    return material;
}

MaterialPtr Load(std::string_view resourcePath) {
    try {
        // Only EngineError becomes a null result; other exceptions pass through to the caller.
        return LoadOrThrow(resourcePath);
    } catch (const EngineError& e) {
        Log::Error(Str("material \"", resourcePath, "\": ", e.what()));
        return nullptr;
    }
}

const Material* DefaultFor(std::string_view shaderName) {
    // ClearCache does not touch this map, and std::map never moves its elements, so a returned
    // pointer stays valid while other defaults are added. An unknown shader name is not
    // remembered.
    static std::map<std::string, Material, std::less<>> defaults;
    if (auto it = defaults.find(shaderName); it != defaults.end()) {
        return &it->second;
    }
    const Shader* shader = FindShader(shaderName);
    if (shader == nullptr) {
        return nullptr;
    }
    return &defaults.emplace(std::string(shaderName), Material(*shader, shader->name))
                .first->second;
}

std::vector<std::string> CheckAll() {
    std::vector<std::string> errors;
    const std::filesystem::path resources = Resources::AssetsRoot() / "Resources";
    std::vector<std::string> paths;
    for (const std::filesystem::path& file : Resources::ListFiles({kExtension})) {
        std::string relative = file.lexically_relative(resources).generic_string();
        // Cuts the nine characters of the extension: "Materials/Ground.mat.json" becomes
        // "Materials/Ground", the form that LoadOrThrow takes.
        paths.push_back(relative.substr(0, relative.size() - kExtension.size()));
    }
    for (const std::string& path : paths) {
        try {
            // Goes through the cache: good materials stay loaded after the check, and one already
            // cached is not read from disk again. A failure is recorded and the loop goes on, so
            // one run reports every bad file.
            LoadOrThrow(path);
        } catch (const EngineError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

void ClearCache() {
    // Materials still held elsewhere live on through their shared pointers, but a later load of
    // the same path makes a new, separate object.
    cache().clear();
}

}  // namespace engine::Materials

namespace engine {

void FieldCodec<MaterialPtr>::Read(json::View v, MaterialPtr& out, const ReadContext& ctx) {
    // The throwing loader is used so that a bad material stops the read instead of leaving a
    // logged null.
    ReadAssetReference(v, out, ctx, "material",
                       [](const std::string& path) { return Materials::LoadOrThrow(path); });
}

}  // namespace engine
