/*
 * Tells the component registry which UI widget types exist and which of their members a template
 * may fill in. Each Register call names one type, and the chained Field calls pair a text key with
 * a pointer to the member it sets. The keys repeat the member names letter for letter but are
 * plain strings, so renaming a member leaves its key as it was, and changing a key cuts off the
 * templates that use it. The registrations do not use one another's results. ResetWidgetStatics is
 * the matching place for clearing state that widgets share.
 */
#include "game/widgets/widgets_install.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/widgets/auto_scroll.h"
#include "game/widgets/circle_choose.h"
#include "game/widgets/circle_scroll.h"
#include "game/widgets/circle_scroll2.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/drag_listener.h"
#include "game/widgets/drop_down_listener.h"
#include "game/widgets/guide_click.h"
#include "game/widgets/horizontal_grid_list.h"
#include "game/widgets/horizontal_list.h"
#include "game/widgets/horizontal_size_adjust.h"
#include "game/widgets/new_behaviour_script.h"
#include "game/widgets/new_drop_down_item.h"
#include "game/widgets/outline_listener.h"
#include "game/widgets/press_listeners.h"
#include "game/widgets/proccess_bar.h"
#include "game/widgets/resize_text_content.h"
#include "game/widgets/slider_listener.h"
#include "game/widgets/toggle_listener.h"
#include "game/widgets/vertical_grid_list.h"
#include "game/widgets/vertical_grid_list_with_desc.h"
#include "game/widgets/vertical_list.h"

namespace inkhold {

// Callbacks and parameters are set in code and are not template fields; the copies of a template
// get their own registrations. Private state (shown children, reuse queues, steps under way) is
// made by each component when it is created, so copies start fresh.
void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    registry.Register<ClickListener>().Field("Enable", &ClickListener::Enable);
    registry.Register<OutlineListener>().Field("mOutlineImage", &OutlineListener::mOutlineImage);
    // A type with no template fields is registered all the same: the registration is by type, and
    // Field only adds keys to it.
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

    // Item lists.
    registry.Register<HorizontalList>().Field("Content", &HorizontalList::Content);
    // VerticalList declares no members of its own, so Content is inherited and this expression has
    // the type of a pointer to a member of the base class. Field has to accept such a pointer for
    // the derived component.
    registry.Register<VerticalList>().Field("Content", &VerticalList::Content);
    registry.Register<HorizontalGridList>().Field("Content", &HorizontalGridList::Content);
    registry.Register<VerticalGridList>().Field("Content", &VerticalGridList::Content);
    registry.Register<VerticalGridListWithDesc>().Field("Content",
                                                        &VerticalGridListWithDesc::Content);
    registry.Register<NewBehaviourScript>()
        .Field("List", &NewBehaviourScript::List)
        .Field("Item", &NewBehaviourScript::Item)
        .Field("Desc", &NewBehaviourScript::Desc);

    // Scrollers and pickers.
    registry.Register<AutoScroll>()
        .Field("Content", &AutoScroll::Content)
        .Field("StayTimePerUnit", &AutoScroll::StayTimePerUnit)
        .Field("TransTime", &AutoScroll::TransTime)
        .Field("ScaleFactor", &AutoScroll::ScaleFactor);
    registry.Register<CircleScroll>()
        .Field("Content", &CircleScroll::Content)
        .Field("Speed", &CircleScroll::Speed);
    // These keys are lower case because the members are, while CircleScroll above spells its own
    // Speed with a capital.
    registry.Register<CircleScroll2>()
        .Field("offset", &CircleScroll2::offset)
        .Field("speed", &CircleScroll2::speed);
    registry.Register<CircleChoose>()
        .Field("CenterPos", &CircleChoose::CenterPos)
        .Field("Content", &CircleChoose::Content);

    // Progress bar and text sizing.
    registry.Register<ProccessBar>()
        .Field("Value", &ProccessBar::Value)
        .Field("ChangeTime", &ProccessBar::ChangeTime);
    registry.Register<ResizeTextContent>()
        .Field("TxtFont", &ResizeTextContent::TxtFont)
        .Field("TxtStr", &ResizeTextContent::TxtStr);
    registry.Register<HorizontalSizeAdjust>()
        .Field("Target", &HorizontalSizeAdjust::Target)
        .Field("Offset", &HorizontalSizeAdjust::Offset);
}

// The body is empty, so calling this at any time, or more than once, changes nothing.
void ResetWidgetStatics() {}

}  // namespace inkhold
