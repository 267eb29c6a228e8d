#include "game/widgets/resize_text_content.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace inkhold {

void ResizeTextContent::Resize() {
    auto* text = Owner().GetComponent<engine::Text>();
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (text == nullptr || rect == nullptr) {
        engine::Log::Error(engine::Str("ResizeTextContent on \"", Owner().Name(), "\": no ",
                                       text == nullptr ? "Text" : "RectTransform",
                                       " on its object"));
        return;
    }
    TxtStr = text->text;
    // Our fonts rasterise glyphs on demand from the loaded face: having the face loaded (and
    // cached) is all the preparation the characters need before they are measured and drawn.
    engine::Font::Load(TxtFont);
    rect->SetSize({rect->Size().x, text->PreferredHeight()});
}

}  // namespace inkhold
