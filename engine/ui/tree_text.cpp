/*
 * Turns an object and its surroundings into indented lines of text. DescribeObject climbs to the
 * root, writes the ancestors, then hands the picked object to Writer, which recurses through the
 * children until the level or line limit stops it. Values, live or from templates, pass through
 * FormatReadout, so they all read alike. Writer appends to the caller's vector and its size is
 * what the line limit is checked against; Finish must come last, when the count of objects left
 * out is complete.
 */
#include "engine/ui/tree_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
namespace {

// Two decimals, then trailing zeros and a bare point are cut: 1.50 becomes "1.5" and 3.00 becomes
// "3". The point stops the loop, so 100.00 keeps its zeros and gives "100". A small negative such
// as -0.001 prints as "-0.00", is cut to "-0" and returned as "0".
std::string number(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Line breaks and tabs are written as escapes, so a text value stays within its one TreeLine.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// The four-iterator std::equal is false for different lengths, so "hp" does not match "hpMax". The
// casts are needed because std::tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string indent(int depth) {
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// The object's own switch is reported first; "inactive parent" therefore means that the object
// itself is on and something above it is off.
std::string flags(const Object& object) {
    if (!object.ActiveSelf()) {
        return "  [inactive]";
    }
    return object.ActiveInHierarchy() ? "" : "  [inactive parent]";
}

std::string vec(Vec3 v) {
    return FormatReadout(ReadoutValue::Of(v));
}

// Keeps references to the options and the lines, so both must outlive it.
class Writer {
public:
    Writer(const TreeTextOptions& options, std::vector<TreeLine>& lines)
        : options_(options), lines_(lines) {}

    void Add(TreeLineKind kind, int depth, std::string text) {
        lines_.push_back({kind, depth, indent(depth) + std::move(text)});
    }

    // The object with its placement and components, then its children down to `levelsLeft`.
    void Describe(const Object& object, int depth, int levelsLeft, bool picked) {
        // The limit is tested only on entering an object, so one that has begun gets its placement
        // and components in full and the list can end somewhat past maxLines: begun at 599 of 600
        // with three components, it ends at 604. Once full, each remaining sibling comes through
        // here and adds its whole subtree to the count.
        if (full()) {
            leftOut_ += subtreeSize(object);
            return;
        }
        Add(TreeLineKind::Object, depth, object.Name() + (picked ? " ◀" : "") + flags(object));
        const Transform& t = object.GetTransform();
        Add(TreeLineKind::Placement, depth + 1,
            "position " + vec(t.Position()) + "  local " + vec(t.LocalPosition()) + "  rotation " +
                vec(t.LocalEulerAngles()) + "  scale " + vec(t.LocalScale()));
        for (const auto& component : object.Components()) {
            Add(TreeLineKind::Component, depth + 1, componentLine(*component));
        }
        if (t.ChildCount() == 0) {
            return;
        }
        // With childLevels 2 the picked object has 2 levels left, its children 1 and its
        // grandchildren 0, so grandchildren are described but their children only counted. The
        // count is of direct children, not of the whole subtree.
        if (levelsLeft == 0) {
            Add(TreeLineKind::More, depth + 1,
                "… " + std::to_string(t.ChildCount()) +
                    (t.ChildCount() == 1 ? " child" : " children"));
            return;
        }
        for (int i = 0; i < t.ChildCount(); ++i) {
            Describe(*t.Child(i), depth + 1, levelsLeft - 1, false);
        }
    }

    void Finish() {
        if (leftOut_ > 0) {
            Add(TreeLineKind::More, 0,
                "… " + std::to_string(leftOut_) +
                    (leftOut_ == 1 ? " more object" : " more objects") + " not shown");
        }
    }

private:
    bool full() const { return static_cast<int>(lines_.size()) >= options_.maxLines; }

    // Counts the object itself and all its descendants, including those too deep to have been
    // described.
    static int subtreeSize(const Object& object) {
        int size = 1;
        const Transform& t = object.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            size += subtreeSize(*t.Child(i));
        }
        return size;
    }

    static std::string componentLine(const Component& component) {
        std::string line(component.TypeName());
        // Only a Behaviour can be disabled; for other components the cast gives null and no mark
        // is added.
        auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        if (behaviour != nullptr && !behaviour->IsEnabled()) {
            line += " [disabled]";
        }
        std::vector<ReadoutField> fields = FieldReadout::Read(component);
        for (const ReadoutField& field : fields) {
            line += "  " + field.name + " " + FormatReadout(field.value);
        }
        // Then what its templates may set, unless a live field of that name (in any case: "hp"
        // and "HP") came first.
        if (const ComponentTypeInfo* type = ComponentRegistry::Get().Find(component.TypeName())) {
            for (const FieldInfo& field : type->fields) {
                const bool shown = std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
                    return sameName(f.name, field.name);
                });
                // `show` is tested before it is called, so a field without one is passed over.
                if (field.show && !shown) {
                    line += "  " + field.name + " " + FormatReadout(field.show(component));
                }
            }
        }
        return line;
    }

    const TreeTextOptions& options_;
    std::vector<TreeLine>& lines_;
    int leftOut_ = 0;
};

}  // namespace

std::string FormatReadout(const ReadoutValue& value) {
    using Kind = ReadoutValue::Kind;
    switch (value.kind) {
        case Kind::Null:
            return "none";
        case Kind::Bool:
            return value.flag ? "true" : "false";
        case Kind::Int:
            return std::to_string(value.integer);
        case Kind::Number:
            return number(value.number);
        case Kind::Text:
            return quoted(value.text);
        // Recursive, so nested lists get nested brackets; an empty list gives "()".
        case Kind::List: {
            std::string out = "(";
            for (size_t i = 0; i < value.items.size(); ++i) {
                out += (i == 0 ? "" : ", ") + FormatReadout(value.items[i]);
            }
            return out + ")";
        }
    }
    return "?";
}

std::vector<TreeLine> DescribeObject(const Object& picked, const TreeTextOptions& options) {
    std::vector<const Object*> ancestors;
    for (const Object* parent = picked.Parent(); parent != nullptr; parent = parent->Parent()) {
        ancestors.push_back(parent);
    }
    std::vector<TreeLine> lines;
    Writer writer(options, lines);
    int depth = 0;
    // Collected from the parent upwards, so walked in reverse to put the root at depth 0. With two
    // ancestors the loop leaves `depth` at 2, the picked object's own level. Ancestors are added
    // without the limit test, yet their lines count towards it.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it, ++depth) {
        writer.Add(TreeLineKind::Ancestor, depth, (*it)->Name() + flags(**it));
    }
    writer.Describe(picked, depth, options.childLevels, true);
    writer.Finish();
    return lines;
}

}  // namespace engine
