/*
 * Runs the list as a toggle: a header click hides an open panel, or shows a closed one, refreshes
 * the label and builds its entries. Options and the current index are the lasting state; open()
 * reads both, so a changed option or index reaches the entries at the next opening. Each entry
 * carries its option's index back to onSelect, which closes the panel and stores it. Entry objects
 * wait in mChilds while the panel is closed and pass through mChildBuffer when it is opened again.
 */
#include "game/widgets/drop_down_listener.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/new_drop_down_item.h"

namespace inkhold {

const engine::MethodTable* DropDownListener::Methods() const {
    // Built on the first call and shared by all instances; being static, it outlives the call, so
    // the returned pointer stays valid.
    static const engine::MethodTable table =
        engine::MethodTable().Add("onMaskClicked", &DropDownListener::onMaskClicked);
    return &table;
}

void DropDownListener::Init() {
    // Without this guard a repeated Init would throw away the choice made since the first one.
    if (mIsInited) {
        return;
    }
    mIsInited = true;
    mCurIndex = 0;
}

void DropDownListener::SetDropDownCallBack(IndexCallBack callBack) {
    CallBack = std::move(callBack);
}

void DropDownListener::AddDropDownOption(const std::string& txt) {
    mOptions.push_back(txt);
}

void DropDownListener::AddDropDownOver() {
    showCurrentOption();
}

void DropDownListener::SetIndex(int32_t i) {
    mCurIndex = i;
}

void DropDownListener::onMaskClicked() {
    if (engine::RectTransform* content = Content.get()) {
        content->Owner().SetActive(false);
    }
}

void DropDownListener::showCurrentOption() {
    // SetIndex stores its argument unchecked, so the range is tested here. With no options even
    // index 0 fails, and the label keeps its old text.
    if (mCurIndex < 0 || mCurIndex >= static_cast<int32_t>(mOptions.size())) {
        engine::Log::Error(engine::Str("DropDownListener on \"", Owner().Name(), "\": option ",
                                       mCurIndex, " of ", mOptions.size(), " does not exist"));
        return;
    }
    if (engine::Text* label = Label.get()) {
        label->text = mOptions[static_cast<size_t>(mCurIndex)];
    }
}

void DropDownListener::PointerClick(const engine::PointerEvent&) {
    engine::RectTransform* content = Content.get();
    if (content == nullptr) {
        engine::Log::Error(
            engine::Str("DropDownListener on \"", Owner().Name(), "\": no Content panel"));
        return;
    }
    if (content->Owner().ActiveSelf()) {
        content->Owner().SetActive(false);
        return;
    }
    content->Owner().SetActive(true);
    showCurrentOption();
    open();
}

void DropDownListener::open() {
    // Closing the panel leaves its entries in mChilds, so they become reusable only here, at the
    // next opening.
    for (const engine::Ref<engine::Object>& entry : mChilds) {
        mChildBuffer.push_back(entry);
    }
    mChilds.clear();

    auto* column = Content->Owner().GetComponentInChildren<engine::VerticalLayoutGroup>();
    engine::Object* item = Item ? &Item->Owner() : nullptr;
    if (column == nullptr || item == nullptr) {
        engine::Log::Error(engine::Str(
            "DropDownListener on \"", Owner().Name(),
            "\": ", column == nullptr ? "no column layout group in Content" : "no Item template"));
        return;
    }
    // A copy takes over the template's active state, so the template is on while it is copied and
    // goes off again after the loop, or it would be displayed itself.
    item->SetActive(true);
    // The entries keep this callback beyond the call, so it holds a reference that is checked at
    // click time, not a bare this.
    engine::Ref<DropDownListener> self(this);
    // The index stays the option's position, not the entry's row: with three options and current
    // index 1, the two entries report 0 and 2.
    for (int32_t index = 0; index < static_cast<int32_t>(mOptions.size()); ++index) {
        if (index == mCurIndex) {
            continue;
        }
        engine::Object* entry = nullptr;
        // Entries in the buffer may have gone with a scene change; those are passed over.
        while (entry == nullptr && !mChildBuffer.empty()) {
            entry = mChildBuffer.front().get();
            mChildBuffer.pop_front();
        }
        if (entry == nullptr) {
            entry = &engine::Instantiate(*item, &column->Owner(), engine::Placement::KeepLocal);
        }
        entry->SetActive(true);
        entry->SetParent(&column->Owner(), engine::Placement::KeepLocal);
        entry->GetOrAddComponent<NewDropDownItem>()->Init(
            mOptions[static_cast<size_t>(index)], index, [self](int32_t chosen) {
                if (DropDownListener* list = self.get()) {
                    list->onSelect(chosen);
                }
            });
        mChilds.emplace_back(entry);
    }
    resize(*column);
    item->SetActive(false);
}

void DropDownListener::resize(engine::VerticalLayoutGroup& column) {
    const float n = static_cast<float>(mChilds.size());
    // One gap fewer than entries: three entries 40 high with spacing 10 give 20 + 120 = 140. The
    // panel then adds two spacings and the top padding, so with a padding of 5 it becomes 165
    // high.
    float height = column.spacing * (n - 1);
    for (const engine::Ref<engine::Object>& entry : mChilds) {
        if (auto* rect = entry ? entry->GetComponent<engine::RectTransform>() : nullptr) {
            height += rect->Size().y;
        }
    }
    if (auto* columnRect = column.Owner().GetComponent<engine::RectTransform>()) {
        columnRect->SetSize({columnRect->Size().x, height});
    }
    Content->SetSize(
        {Content->Size().x, height + 2 * column.spacing + static_cast<float>(column.padding.top)});
}

void DropDownListener::onSelect(int32_t index) {
    if (engine::RectTransform* content = Content.get()) {
        content->Owner().SetActive(false);
    }
    // Stored before the callback runs and shown after it, so an index the callback sets through
    // SetIndex is the one the label ends up with.
    mCurIndex = index;
    if (CallBack) {
        // The copy keeps the running function alive if it replaces CallBack through
        // SetDropDownCallBack.
        IndexCallBack callBack = CallBack;
        callBack(index);
    }
    showCurrentOption();
}

}  // namespace inkhold
