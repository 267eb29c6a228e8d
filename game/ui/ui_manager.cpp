/*
 * Opens and closes screens by name under one persistent root and stacks them in layers. mUIDic
 * lists the open screens in opening order, with at most one entry per name. Open instantiates a
 * template, sets its depth, lists it and then calls OnOpen; Close calls OnClose, refreshes the top
 * remaining screen of that layer, and destroys and unlists the closed one. The entries are handles
 * that can become null, so lookups test them.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {
namespace {
// A closed screen leaves the world at the end of the frame; until then its canvas is switched
// off, so that the frame that opens the next screen does not draw the old one over it (nor lets
// it take the pointer).
void hideForTheRestOfTheFrame(UIBase& screen) {
    if (auto* canvas = screen.Owner().GetComponent<engine::Canvas>()) {
        canvas->SetEnabled(false);
    }
}
}  // namespace

std::unique_ptr<UIManager> UIManager::mInstance;

UIManager& UIManager::Instance() {
    if (!mInstance) {
        // The pointer is set only once the constructor has finished. If the root template is
        // missing and it throws, the next call tries again.
        mInstance.reset(new UIManager());
    }
    return *mInstance;
}

void UIManager::SetInstance(std::unique_ptr<UIManager> manager) {
    // The old root is persistent, so no scene load would remove it; it has to be destroyed here.
    if (mInstance && mInstance->mUIRoot) {
        mInstance->mUIRoot->Destroy();
    }
    mInstance = std::move(manager);
}

void UIManager::ResetInstance() {
    mInstance.reset();
}

UIManager::UIManager() {
    const engine::Object* rootTemplate = engine::Resources::LoadTemplate(UIPath + "UIRoot");
    if (rootTemplate == nullptr) {
        throw engine::ContentError(UIPath + "UIRoot", "", "the UI root template is missing");
    }
    engine::Object& root = engine::Instantiate(*rootTemplate);
    root.SetName("UIRoot");
    // Screens stay open while scenes load, so the root must survive every load from the start.
    root.SetPersistent();
    mUIRoot = &root;
}

void UIManager::SetUIRoot(engine::Object* root) {
    if (mUIRoot) {
        mUIRoot->Destroy();
    }
    mUIRoot = root;
}

std::vector<std::pair<std::string, engine::Ref<UIBase>>>::const_iterator UIManager::find(
    const std::string& uiName) const {
    return std::find_if(mUIDic.begin(), mUIDic.end(),
                        [&](const auto& entry) { return entry.first == uiName; });
}

void UIManager::Open(const std::string& uiName, const std::vector<std::any>& param) {
    // A second Open of the same name is logged and dropped: its parameters are not passed on and
    // the screen is not refreshed.
    if (find(uiName) != mUIDic.end()) {
        engine::Log::Info("this ui is already opend! " + uiName);
        return;
    }
    const engine::Object* screenTemplate = engine::Resources::LoadTemplate(UIPath + uiName);
    if (screenTemplate == nullptr) {
        throw engine::ContentError(UIPath + uiName, "", "screen template not found");
    }
    engine::Object& copy = engine::Instantiate(*screenTemplate);
    UIBase* screen = copy.GetComponent<UIBase>();
    if (screen == nullptr) {
        engine::Log::Info("this ui has no the component:uibase");
        return;
    }
    engine::RectTransform* rect = copy.GetOrAddComponent<engine::RectTransform>();
    rect->SetParent(mUIRoot.get(), engine::Placement::KeepLocal);
    rect->StretchOverParent();
    copy.GetTransform().SetLocalScale(engine::Vec3::One());
    copy.SetName(uiName);
    screen->Init();
    // The depth is chosen before the screen is listed, so the order stored in its own template
    // does not count as a competitor.
    sortByLayer(*screen);
    // Listing comes before OnOpen, so code run from OnOpen can already find this screen by name.
    mUIDic.emplace_back(uiName, screen);
    screen->OnOpen(param);
}

void UIManager::Close(const std::string& uiName, const std::vector<std::any>& param) {
    auto it = find(uiName);
    if (it == mUIDic.end()) {
        engine::Log::Info("this ui is not opened! : " + uiName);
        return;
    }
    // The handle is copied because OnClose may open or close other screens, which changes the
    // vector and invalidates the iterator. The entry is searched for again before erasing for the
    // same reason.
    engine::Ref<UIBase> screen = it->second;
    if (screen) {
        screen->OnClose(param);
        // The closing screen is still listed, so getCurTopUI leaves it out. The refresh goes to
        // the highest other screen of the same layer, even when the closing one was not on top.
        if (UIBase* top = getCurTopUI(*screen)) {
            top->OnRefresh();
        }
        hideForTheRestOfTheFrame(*screen);
        screen->Owner().Destroy();
    }
    mUIDic.erase(find(uiName));
}

void UIManager::CloseAll() {
    // The names are copied first because the loop erases entries and an OnClose may change the
    // list too. A screen that an OnClose has already closed is skipped, and one that it opens is
    // not in the copy and stays open. No screen is refreshed here.
    std::vector<std::string> names;
    for (const auto& [name, screen] : mUIDic) {
        names.push_back(name);
    }
    for (const std::string& name : names) {
        auto it = find(name);
        if (it == mUIDic.end()) {
            continue;
        }
        if (UIBase* screen = it->second.get()) {
            screen->OnClose({});
            hideForTheRestOfTheFrame(*screen);
            screen->Owner().Destroy();
        }
        mUIDic.erase(find(name));
    }
}

void UIManager::Refresh(const std::string& uiName) {
    if (UIBase* screen = GetUI(uiName)) {
        screen->OnRefresh();
    }
}

UIBase* UIManager::GetUI(const std::string& uiName) const {
    // Null means either that the name is not listed or that the listed screen has been destroyed.
    // IsUIOpened looks only at the entry, so in the second case it still answers true.
    auto it = find(uiName);
    return it == mUIDic.end() ? nullptr : it->second.get();
}

engine::Object* UIManager::GetUITrans(const std::string& uiName) const {
    UIBase* screen = GetUI(uiName);
    return screen ? &screen->Owner() : nullptr;
}

bool UIManager::IsUIOpened(const std::string& uiName) const {
    return find(uiName) != mUIDic.end();
}

UIBase* UIManager::GetTopUI(UILayer layer) const {
    // Starting at the layer's base depth means that a screen at or below it is never returned;
    // sortByLayer places screens at least 10 above.
    int best = getBaseDepth(layer);
    UIBase* top = nullptr;
    for (const auto& [name, ref] : mUIDic) {
        UIBase* screen = ref.get();
        if (screen != nullptr && screen->Layer == layer && screen->Depth() > best) {
            best = screen->Depth();
            top = screen;
        }
    }
    return top;
}

float UIManager::GetScaleFactor() const {
    engine::Canvas* canvas = mUIRoot ? mUIRoot->GetComponent<engine::Canvas>() : nullptr;
    // Without a root or its canvas the scale counts as 1, so callers can still multiply or divide
    // by it.
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

std::vector<std::string> UIManager::OpenScreenNames() const {
    std::vector<std::string> names;
    for (const auto& [name, screen] : mUIDic) {
        names.push_back(name);
    }
    return names;
}

void UIManager::sortByLayer(UIBase& uiBase) {
    int depth = getBaseDepth(uiBase.Layer);
    for (const auto& [name, ref] : mUIDic) {
        UIBase* screen = ref.get();
        if (screen != nullptr && screen->Layer == uiBase.Layer && screen->Depth() > depth) {
            depth = screen->Depth();
        }
    }
    // The new screen goes 10 above the highest of its layer. In Midle, with base 1000, the first
    // gets 1010 and the second 1020; if the first then closes, the next still gets 1030.
    uiBase.SetDepth(depth + 10);
}

int UIManager::getBaseDepth(UILayer layer) {
    int value = static_cast<int>(layer);
    // The four layers start at 0, 1000, 2000 and 3000. A value outside the enum gets -1000, below
    // them all.
    return value >= 0 && value <= 3 ? value * 1000 : -1000;
}

UIBase* UIManager::getCurTopUI(const UIBase& uiBase) const {
    int best = getBaseDepth(uiBase.Layer);
    UIBase* top = nullptr;
    for (const auto& [name, ref] : mUIDic) {
        UIBase* screen = ref.get();
        // The given screen is excluded by address, so this finds what remains on top once it has
        // gone.
        if (screen != nullptr && screen != &uiBase && screen->Layer == uiBase.Layer &&
            screen->Depth() > best) {
            best = screen->Depth();
            top = screen;
        }
    }
    return top;
}

}  // namespace inkhold
