/*
 * Resolves a path to an object one level at a time. FindUnder and FindInScene differ only in the
 * first list of candidates and in what messages call it; both hand over to walk. That cuts off one
 * part, has parsePart split it into name and index, picks a single match and goes on among its
 * children, without turning back to try a namesake.
 */
#include "app/script/object_path.h"

#include <charconv>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace app {
namespace {

struct PathPart {
    std::string_view name;
    int index = 0;
    bool valid = true;
};

PathPart parsePart(std::string_view part) {
    PathPart out{part};
    if (!part.ends_with(']')) {
        return out;
    }
    const size_t open = part.rfind('[');
    if (open == std::string_view::npos) {
        return out;
    }
    const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), out.index);
    // "Unit[2]" gives the name "Unit" and index 2. "Unit[]", "Unit[2x]", "Unit[-1]" and a number
    // too large for an int are all marked invalid, so a mistyped index is reported and not
    // searched for as a name.
    out.valid = !digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
                out.index >= 0;
    out.name = part.substr(0, open);
    return out;
}

std::vector<engine::Object*> childrenOf(const engine::Object& parent) {
    std::vector<engine::Object*> children;
    const engine::Transform& t = parent.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        children.push_back(t.Child(i));
    }
    return children;
}

PathLookup walk(std::vector<engine::Object*> level, std::string_view path, std::string walked) {
    if (path.empty()) {
        return {nullptr, "the path is empty"};
    }
    engine::Object* found = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view text = path.substr(0, slash);
        // A final slash leaves nothing to read and is accepted, while a leading or doubled one
        // yields an empty part, which is refused below.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const PathPart part = parsePart(text);
        if (!part.valid || part.name.empty()) {
            return {nullptr, "\"" + std::string(text) + "\" is not a name or name[n]"};
        }
        int seen = 0;
        found = nullptr;
        for (engine::Object* child : level) {
            // `seen` goes up only for children with the right name, so it is the index among
            // namesakes. After a failed search it holds their total: "Unit[2]" with two such
            // children reports 2.
            if (child->Name() == part.name && seen++ == part.index) {
                found = child;
                break;
            }
        }
        if (found == nullptr) {
            return {nullptr, "no \"" + std::string(text) + "\" in " + walked + " (" +
                                 std::to_string(seen) + " called \"" + std::string(part.name) +
                                 "\")"};
        }
        walked = "\"" + std::string(text) + "\"";
        level = childrenOf(*found);
    }
    return {found, {}};
}

}  // namespace

PathLookup FindUnder(const engine::Object& root, std::string_view path) {
    return walk(childrenOf(root), path, "\"" + root.Name() + "\"");
}

PathLookup FindInScene(std::string_view path) {
    return walk(engine::World::Get().Roots(), path, "the scene");
}

}  // namespace app
