// VerticalList: one column of items of any height in a column layout group, its content as high
// as the items and the spacing between them (see linear_item_list.h). Main thread only; no clock.
#pragma once

#include "engine/ui/layout_group.h"
#include "game/widgets/linear_item_list.h"

namespace inkhold {

class VerticalList : public LinearItemList<engine::VerticalLayoutGroup> {
    ENGINE_COMPONENT(VerticalList)
};

}  // namespace inkhold
