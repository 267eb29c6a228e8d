// DropDownListener: a drop-down list of our own. A click on the header (its object) opens the
// panel `Content`, which lists every option but the current one as copies of the entry template
// `Item` in a column; choosing an entry closes the panel, makes it the current option, shows it
// on `Label` and reports its index. Entries are kept and reused from one opening to the next,
// never destroyed. Its owner calls Init, SetDropDownCallBack, AddDropDownOption (once per option)
// and AddDropDownOver, in this order. Runs inside the UI event dispatch; main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class MethodTable;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

namespace inkhold {

class DropDownListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(DropDownListener)
    using IndexCallBack = std::function<void(int32_t index)>;

    // Once; later calls do nothing. The current option becomes the first.
    void Init();
    void SetDropDownCallBack(IndexCallBack callBack);
    void AddDropDownOption(const std::string& txt);
    // The options are complete: the header shows the current one.
    void AddDropDownOver();
    // The header shows it only when the panel opens next or an entry is chosen.
    void SetIndex(int32_t i);
    // Closes the panel; published by name for controls set up in a scene.
    void onMaskClicked();

    IndexCallBack CallBack;
    engine::Ref<engine::RectTransform> Content;
    // Kept inactive: each shown entry is a copy of it.
    engine::Ref<engine::RectTransform> Item;
    engine::Ref<engine::Text> Label;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Click;
    }
    void PointerClick(const engine::PointerEvent& event) override;
    const engine::MethodTable* Methods() const override;

private:
    void open();
    void showCurrentOption();
    void onSelect(int32_t index);
    // Sizes the column to its entries and the panel to the column.
    void resize(engine::VerticalLayoutGroup& column);

    std::vector<std::string> mOptions;
    int32_t mCurIndex = 0;
    std::deque<engine::Ref<engine::Object>> mChildBuffer;
    std::vector<engine::Ref<engine::Object>> mChilds;
    bool mIsInited = false;
};

}  // namespace inkhold
