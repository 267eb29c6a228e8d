// HorizontalList: one row of items of any width in a row layout group, its content as wide as the
// items and the spacing between them (see linear_item_list.h). ResizeContent writes the new width
// to the debug log. Main thread only; no clock.
#pragma once

#include "engine/ui/layout_group.h"
#include "game/widgets/linear_item_list.h"

namespace inkhold {

class HorizontalList : public LinearItemList<engine::HorizontalLayoutGroup> {
    ENGINE_COMPONENT(HorizontalList)
};

}  // namespace inkhold
