// Opens screens by name under one shared, persistent UI root, gives each a drawing depth inside its
// layer (layer x 1000, then 10 above the highest open screen of that layer), keeps the table of
// open screens and closes them, refreshing the screen that comes to the top of the layer. At most
// one copy of each screen is open. Made on first use, kept for the run. Main thread only.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class UIManager {
public:
    static UIManager& Instance();
    // Whether the manager has been made (reading Instance would make it).
    static bool Exists() { return mInstance != nullptr; }
    // Puts another manager in place, destroying the current one's UI root.
    static void SetInstance(std::unique_ptr<UIManager> manager);
    static void ResetInstance();

    engine::Object* UIRoot() const { return mUIRoot.get(); }
    void SetUIRoot(engine::Object* root);

    void Open(const std::string& uiName, const std::vector<std::any>& param);
    void Close(const std::string& uiName, const std::vector<std::any>& param);
    void CloseAll();
    void Refresh(const std::string& uiName);
    UIBase* GetUI(const std::string& uiName) const;
    engine::Object* GetUITrans(const std::string& uiName) const;
    bool IsUIOpened(const std::string& uiName) const;
    UIBase* GetTopUI(UILayer layer) const;
    float GetScaleFactor() const;
    // The names of the open screens, in opening order.
    std::vector<std::string> OpenScreenNames() const;

    std::string UIPath = "Prefabs/UI/";

private:
    UIManager();
    void sortByLayer(UIBase& uiBase);
    static int getBaseDepth(UILayer layer);
    UIBase* getCurTopUI(const UIBase& uiBase) const;

    static std::unique_ptr<UIManager> mInstance;
    // In opening order: a tie of depths is settled by the first screen met.
    std::vector<std::pair<std::string, engine::Ref<UIBase>>> mUIDic;
    std::vector<std::pair<std::string, engine::Ref<UIBase>>>::const_iterator find(
        const std::string& uiName) const;
    engine::Ref<engine::Object> mUIRoot;
};

}  // namespace inkhold
