// The wiring of the widgets page of the gallery (Gallery/WidgetsPanel): small components that
// feed and drive the widgets the way a screen of the game would. GalleryTicker keeps an AutoScroll
// turning with lines of text, GalleryCarousel turns a CircleScroll with two buttons, and
// GalleryBarSlider sets a ProccessBar from a slider when the finger lifts. The page owns every
// object; these only register callbacks on their first frame. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace inkhold {

class AutoScroll;
class CircleScroll;
class ProccessBar;

class GalleryTicker : public engine::Behaviour {
    ENGINE_COMPONENT(GalleryTicker)
    engine::Ref<AutoScroll> Scroll;
    // Kept inactive; its first Text (on it or below it) shows the line.
    engine::Ref<engine::Object> Item;
    // Shown in turn, over and over.
    std::vector<std::string> Lines;
    // How many lines the column holds at a time.
    int32_t Shown = 3;

    void FirstFrame() override;

private:
    void addNextLine();

    size_t mNextLine = 0;
};

class GalleryCarousel : public engine::Behaviour {
    ENGINE_COMPONENT(GalleryCarousel)
    engine::Ref<CircleScroll> Carousel;
    engine::Ref<engine::Object> NextBtn;
    engine::Ref<engine::Object> PreBtn;

    void FirstFrame() override;
};

class GalleryBarSlider : public engine::Behaviour {
    ENGINE_COMPONENT(GalleryBarSlider)
    engine::Ref<ProccessBar> Bar;
    engine::Ref<engine::Slider> Slider;
    // Says where the bar is going and when it got there.
    engine::Ref<engine::Text> Label;

    void FirstFrame() override;

private:
    void show(const std::string& what, float value);
};

}  // namespace inkhold
