/*
 * Queues kItemCount adds of one item template, then has the list size itself and show them with a
 * single ResizeContent. Each add's callback attaches a click listener whose parameter is the
 * item's number, and a click hands that number to SetDescIndex.
 */
#include "game/widgets/new_behaviour_script.h"

#include <any>

#include "engine/core/log.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/vertical_grid_list_with_desc.h"

namespace inkhold {

void NewBehaviourScript::FirstFrame() {
    VerticalGridListWithDesc* list = List.get();
    engine::Object* item = Item.get();
    engine::Object* desc = Desc.get();
    if (list == nullptr || item == nullptr || desc == nullptr) {
        engine::Log::Error(engine::Str("NewBehaviourScript on \"", Owner().Name(),
                                       "\": List, Item and Desc must all be set"));
        return;
    }
    list->SetDescNode(*desc);
    // The click callbacks outlast this method, so they hold a reference and check it at each
    // click.
    engine::Ref<VerticalGridListWithDesc> listRef(list);
    const ClickListener::OnClickCallBack onItemClicked = [listRef](engine::Object&,
                                                                   const std::any& param) {
        if (VerticalGridListWithDesc* shown = listRef.get()) {
            // The cast must name the exact type of the loop counter stored below; any other type
            // makes it throw std::bad_any_cast.
            shown->SetDescIndex(std::any_cast<int32_t>(param));
        }
    };
    for (int32_t i = 0; i < kItemCount; ++i) {
        list->AddChildWithoutResizeContent(
            *item,
            [onItemClicked](engine::Object& child, const std::any& param) {
                ClickListener::AddCallBack(child, onItemClicked, param);
            },
            i);
    }
    list->ResizeContent();
}

}  // namespace inkhold
