#include "game/widgets/widgets_install.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/drag_listener.h"
#include "game/widgets/drop_down_listener.h"
#include "game/widgets/guide_click.h"
#include "game/widgets/new_drop_down_item.h"
#include "game/widgets/outline_listener.h"
#include "game/widgets/press_listeners.h"
#include "game/widgets/slider_listener.h"
#include "game/widgets/toggle_listener.h"

namespace inkhold {

// Callbacks and parameters are set in code and are not template fields; the copies of a template
// get their own registrations.
void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    registry.Register<ClickListener>().Field("Enable", &ClickListener::Enable);
    registry.Register<OutlineListener>().Field("mOutlineImage", &OutlineListener::mOutlineImage);
    registry.Register<GuideClick>();
    registry.Register<DragListener>();
    registry.Register<PointerDownListener>();
    registry.Register<PointerUpListener>();
    registry.Register<ToggleListener>();
    registry.Register<SliderListener>();
    registry.Register<DropDownListener>()
        .Field("Content", &DropDownListener::Content)
        .Field("Item", &DropDownListener::Item)
        .Field("Label", &DropDownListener::Label);
    registry.Register<NewDropDownItem>();
}

void ResetWidgetStatics() {}

}  // namespace inkhold
