// NewDropDownItem: one entry of an open DropDownListener panel; a click on it tells the list its
// option index. Set up by the list before it can be clicked. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class NewDropDownItem : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(NewDropDownItem)
    using IndexCallBack = std::function<void(int32_t index)>;

    // Stores the option and shows `txt` on the first text of the entry or its descendants.
    void Init(const std::string& txt, int32_t index, IndexCallBack onSelect);

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Click;
    }
    void PointerClick(const engine::PointerEvent& event) override;

private:
    std::string mText;
    int32_t mIndex = 0;
    IndexCallBack mOnSelect;
};

}  // namespace inkhold
