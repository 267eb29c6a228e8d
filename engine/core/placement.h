// The named choices of the object tree's calls: how a moved or copied object keeps its place, and
// whether a search of a subtree looks into inactive objects.
#pragma once

namespace engine {

// Its local placement under the new parent, or its place in the world.
enum class Placement { KeepLocal, KeepWorld };
enum class Inactive { Skip, Include };

}  // namespace engine
