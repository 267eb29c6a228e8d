// Paths to objects in scripts: names separated by '/', as the game's own lookups take them, where
// "Name[n]" is the n-th (from 0) of the children called Name and plain "Name" the first. Several
// toggles or strip items share a name; the index tells them apart. Main thread; the found object
// belongs to its scene and lives until it is destroyed.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace app {

struct PathLookup {
    engine::Object* object = nullptr;
    std::string problem;  // when not found: which part of the path is missing, and why
};

// Among the descendants of `root` ("Panel/NextBtn" is a grandchild).
PathLookup FindUnder(const engine::Object& root, std::string_view path);
// From the top-level objects of the loaded scenes ("LogicRoot/Units").
PathLookup FindInScene(std::string_view path);

}  // namespace app
