/*
 * Places children one after another along a main axis and aligns each on the cross axis; one flag
 * from Vertical() lets the same arithmetic serve rows and columns.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

namespace engine {
namespace {
// Returns a reference so callers can assign through it; passing `!vertical` selects the cross
// axis.
float& alongAxis(Vec2& v, bool vertical) {
    return vertical ? v.y : v.x;
}
float alongAxis(const Vec2& v, bool vertical) {
    return vertical ? v.y : v.x;
}
}  // namespace

void LinearLayoutGroup::Arrange(Vec2 size, std::span<LayoutItem> items) const {
    const bool v = Vertical();
    Vec2 inner = InnerSize(size);
    // The size is unsigned, so subtracting one from an empty span would wrap round.
    float total = items.empty() ? 0 : spacing * static_cast<float>(items.size() - 1);
    for (const LayoutItem& item : items) {
        total += alongAxis(item.size, v);
    }
    float mainShare = v ? AlignmentDown(childAlignment) : AlignmentAcross(childAlignment);
    float crossShare = v ? AlignmentAcross(childAlignment) : AlignmentDown(childAlignment);
    float mainPadding = static_cast<float>(v ? padding.top : padding.left);
    float crossPadding = static_cast<float>(v ? padding.left : padding.top);
    float innerMain = alongAxis(inner, v);
    float innerCross = alongAxis(inner, !v);

    // With an inner width of 280, left padding 10, two children of 100, spacing 20 and a share of
    // 0.5, the spare 60 starts the line at 40 and the second child at 160.
    float position = mainPadding + (innerMain - total) * mainShare;
    for (LayoutItem& item : items) {
        if (stretchChildren) {
            // Must precede the cross position, which reads this size.
            alongAxis(item.size, !v) = innerCross;
        }
        alongAxis(item.topLeft, v) = position;
        alongAxis(item.topLeft, !v) =
            crossPadding + (innerCross - alongAxis(item.size, !v)) * crossShare;
        position += alongAxis(item.size, v) + spacing;
    }
}

Vec2 LinearLayoutGroup::PreferredSize(std::span<const Vec2> childSizes, Vec2) const {
    const bool v = Vertical();
    float main = childSizes.empty() ? 0 : spacing * static_cast<float>(childSizes.size() - 1);
    float cross = 0;
    for (Vec2 s : childSizes) {
        main += alongAxis(s, v);
        cross = std::max(cross, alongAxis(s, !v));
    }
    Vec2 out;
    alongAxis(out, v) =
        main + static_cast<float>(v ? padding.top + padding.bottom : padding.left + padding.right);
    alongAxis(out, !v) =
        cross + static_cast<float>(v ? padding.left + padding.right : padding.top + padding.bottom);
    return out;
}

}  // namespace engine
