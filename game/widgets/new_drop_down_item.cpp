#include "game/widgets/new_drop_down_item.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace inkhold {

void NewDropDownItem::Init(const std::string& txt, int32_t index, IndexCallBack onSelect) {
    mText = txt;
    mIndex = index;
    mOnSelect = std::move(onSelect);
    if (engine::Text* text = Owner().GetComponentInChildren<engine::Text>()) {
        text->text = txt;
        return;
    }
    engine::Log::Error(engine::Str("NewDropDownItem on \"", Owner().Name(),
                                   "\": no text to show \"", txt, "\" on"));
}

void NewDropDownItem::PointerClick(const engine::PointerEvent&) {
    if (!mOnSelect) {
        engine::Log::Error(
            engine::Str("NewDropDownItem on \"", Owner().Name(), "\": clicked before Init"));
        return;
    }
    // A copy: choosing rebuilds nothing now, but the list may be set up again from the callback.
    IndexCallBack onSelect = mOnSelect;
    onSelect(mIndex);
}

}  // namespace inkhold
