/*
 * Connects each tab button to the page at the same index and opens the first page at the start.
 */
#include "game/dev/gallery_tabs.h"

#include "game/widgets/click_listener.h"

namespace inkhold {

void GalleryTabs::FirstFrame() {
    engine::Ref<GalleryTabs> self = this;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        // An empty slot is skipped but keeps its index, so later buttons still match their pages.
        if (!Buttons[i]) {
            continue;
        }
        ClickListener::AddCallBack(*Buttons[i],
                                   [self, i](engine::Object&, const std::any&) {
                                       if (self) {
                                           self->ShowPage(i);
                                       }
                                   },
                                   {});
    }
    ShowPage(0);
}

void GalleryTabs::ShowPage(size_t index) {
    // An index past the end of Pages hides every page.
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (Pages[i]) {
            Pages[i]->SetActive(i == index);
        }
    }
}

}  // namespace inkhold
