/*
 * Copies the named template under its own object on creation and stretches the copy over it when
 * it has a RectTransform.
 */
#include "game/dev/gallery_page.h"

#include "engine/core/error.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

void GalleryPage::Created() {
    const engine::Object* page = engine::Resources::LoadTemplate(Template);
    // A wrong path stops with an error that names the template, rather than leaving an empty page.
    if (page == nullptr) {
        throw engine::ContentError(Template, "", "gallery page template not found");
    }
    engine::Object& copy = engine::Instantiate(*page, &Owner(), engine::Placement::KeepLocal);
    if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
        rect->StretchOverParent();
    }
}

}  // namespace inkhold
