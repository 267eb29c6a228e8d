// The scene tree overlay's text for one object: its ancestors from the scene root down, one line
// each, then the object itself and its children a few levels down, each with its active flags,
// its placement and every component with the live fields registered for it
// (engine/scene/field_readout.h), then the values of its template fields (component_registry.h)
// that those did not name. Plain lines, indented two spaces a level; the overlay wraps and
// colours them by kind. Reads only; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_readout.h"

namespace engine {

class Object;

enum class TreeLineKind {
    Heading,    // the overlay's own lines: its keys, what it is showing
    Ancestor,   // "Root" — one of the picked object's parents
    Object,     // "Button  [inactive]" — the picked object or one of its children
    Placement,  // "position (…)  local (…)  rotation (…)  scale (…)"
    Component,  // "Image  color (1, 1, 1, 1)  sprite \"ui/button\"  fillAmount 1"
    More,       // "… 3 children" — below the deepest level shown
};

struct TreeLine {
    TreeLineKind kind;
    int depth = 0;     // indentation level
    std::string text;  // indentation included
};

struct TreeTextOptions {
    int childLevels = 2;  // levels of children below the picked object that are described
    int maxLines = 600;   // past this, one line says how many objects were left out
};

// "1.25", "-120", "0" (two decimals at most), "(1, 2, 3)", "\"text\"", "true", "none".
std::string FormatReadout(const ReadoutValue& value);

// The picked object is marked with "◀" after its name.
std::vector<TreeLine> DescribeObject(const Object& picked, const TreeTextOptions& options = {});

}  // namespace engine
