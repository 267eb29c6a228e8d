/*
 * Connects the widgets page's controls by callbacks registered on the first frame; no work is done
 * per frame here. Each component first checks its required references, and logs and stays unwired
 * if one is empty. The callbacks capture Refs and test them when they run, since the widgets may
 * call back after a component or its target is gone.
 */
#include "game/dev/gallery_widgets.h"

#include <any>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/widgets/auto_scroll.h"
#include "game/widgets/circle_scroll.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/proccess_bar.h"
#include "game/widgets/slider_listener.h"

namespace inkhold {
namespace {
void missing(const engine::Behaviour& wiring, const char* what) {
    engine::Log::Error(
        engine::Str(wiring.TypeName(), " on \"", wiring.Owner().Name(), "\": ", what, " not set"));
}
}  // namespace

// [SECTION] GalleryTicker

void GalleryTicker::FirstFrame() {
    AutoScroll* scroll = Scroll.get();
    // The check for empty Lines also protects addNextLine, which indexes Lines and takes a
    // remainder by its size.
    if (scroll == nullptr || !Item || Lines.empty()) {
        missing(*this, "Scroll, Item or Lines");
        return;
    }
    for (int32_t i = 0; i < Shown; ++i) {
        addNextLine();
    }
    scroll->ResizeContent();
    engine::Ref<GalleryTicker> self(this);
    // Each Change adds one line and then resizes, so the content size takes in the new line.
    scroll->Change = [self](AutoScroll& turned) {
        if (GalleryTicker* ticker = self.get()) {
            ticker->addNextLine();
            turned.ResizeContent();
        }
    };
    scroll->Play();
}

void GalleryTicker::addNextLine() {
    const std::string& line = Lines[mNextLine];
    // Wraps at the end: with three lines the index goes 0, 1, 2, 0. The first fill may wrap too,
    // when Shown exceeds the number of lines.
    mNextLine = (mNextLine + 1) % Lines.size();
    Scroll->AddChildWithOutResizeContent(
        *Item,
        [](engine::Object& item, const std::any& param) {
            // The model is kept inactive, so the new item has to be switched on here.
            item.SetActive(true);
            if (auto* text = item.GetComponentInChildren<engine::Text>(engine::Inactive::Include)) {
                // This form of any_cast throws on another type; it relies on addNextLine passing a
                // std::string.
                text->text = std::any_cast<std::string>(param);
            }
        },
        line);
}

// [SECTION] GalleryCarousel

void GalleryCarousel::FirstFrame() {
    if (!Carousel || !NextBtn || !PreBtn) {
        missing(*this, "Carousel, NextBtn or PreBtn");
        return;
    }
    // The buttons hold the carousel itself, not this component, so their clicks do not depend on
    // the component staying alive.
    engine::Ref<CircleScroll> carousel = Carousel;
    ClickListener::AddCallBack(
        *NextBtn,
        [carousel](engine::Object&, const std::any&) {
            if (CircleScroll* shown = carousel.get()) {
                shown->ToNext();
            }
        },
        std::any());
    ClickListener::AddCallBack(
        *PreBtn,
        [carousel](engine::Object&, const std::any&) {
            if (CircleScroll* shown = carousel.get()) {
                shown->ToPre();
            }
        },
        std::any());
}

// [SECTION] GalleryBarSlider

void GalleryBarSlider::FirstFrame() {
    if (!Bar || !Slider) {
        missing(*this, "Bar or Slider");
        return;
    }
    engine::Ref<GalleryBarSlider> self(this);
    Bar->CallBack = [self](engine::Object&, const std::any&) {
        if (GalleryBarSlider* wiring = self.get()) {
            // Bar is tested again because it may have gone since the first frame; the label then
            // reads 0%.
            wiring->show("Reached", wiring->Bar ? wiring->Bar->Value : 0);
        }
    };
    SliderListener::SetSliderListenerCallBack(
        Slider->Owner(),
        [self](engine::Object&, const std::any&, float value) {
            GalleryBarSlider* wiring = self.get();
            if (wiring == nullptr || !wiring->Bar) {
                return;
            }
            wiring->Bar->SetProccess(value);
            wiring->show("Filling to", value);
        },
        std::any());
}

void GalleryBarSlider::show(const std::string& what, float value) {
    if (engine::Text* label = Label.get()) {
        // Rounds to the nearest whole percent: 0.456 shows as 46%. An empty Label is allowed and
        // shows nothing.
        label->text = engine::Str(what, " ", std::lround(value * 100), "%");
    }
}

}  // namespace inkhold
