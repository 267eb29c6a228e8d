/*
 * Makes the gallery and sandbox components known to the component registry and adds a reset step
 * for the one static they leave behind. InstallDev is the way in: it fetches the shared registry,
 * passes it to the two registering functions, and hands resetStatics to the runtime under the name
 * "dev". Nothing is created here; each registration ties a component type to field names and to
 * the members that hold their values.
 */
#include "game/dev/dev_install.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/component_registry.h"
#include "game/dev/effects_panel.h"
#include "game/dev/fly_to_launcher.h"
#include "game/dev/gallery_page.h"
#include "game/dev/gallery_tabs.h"
#include "game/dev/gallery_widgets.h"
#include "game/draw/test_ai.h"
#include "game/draw/test_scene.h"

// The gallery widgets' headers only declare the types of their fields; registering those fields
// needs the whole types.
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/widgets/auto_scroll.h"
#include "game/widgets/circle_scroll.h"
#include "game/widgets/proccess_bar.h"

namespace inkhold {
namespace {

void registerGalleryComponents(engine::ComponentRegistry& registry) {
    // The string and the member pointer are independent: renaming the member leaves the registered
    // name alone, while changing the string changes the name the field is known by.
    registry.Register<GalleryPage>().Field("Template", &GalleryPage::Template);
    registry.Register<GalleryTabs>()
        .Field("Buttons", &GalleryTabs::Buttons)
        .Field("Pages", &GalleryTabs::Pages);
    // The widgets page.
    registry.Register<GalleryTicker>()
        .Field("Scroll", &GalleryTicker::Scroll)
        .Field("Item", &GalleryTicker::Item)
        .Field("Lines", &GalleryTicker::Lines)
        .Field("Shown", &GalleryTicker::Shown);
    registry.Register<GalleryCarousel>()
        .Field("Carousel", &GalleryCarousel::Carousel)
        .Field("NextBtn", &GalleryCarousel::NextBtn)
        .Field("PreBtn", &GalleryCarousel::PreBtn);
    registry.Register<GalleryBarSlider>()
        .Field("Bar", &GalleryBarSlider::Bar)
        .Field("Slider", &GalleryBarSlider::Slider)
        .Field("Label", &GalleryBarSlider::Label);
    // The effects page.
    registry.Register<EffectsPanel>()
        .Field("Anim", &EffectsPanel::Anim)
        .Field("PlayBtn", &EffectsPanel::PlayBtn)
        .Field("PlayLabel", &EffectsPanel::PlayLabel)
        .Field("Ticker", &EffectsPanel::Ticker)
        .Field("TickerTxt", &EffectsPanel::TickerTxt)
        .Field("Sorting", &EffectsPanel::Sorting)
        .Field("Hider", &EffectsPanel::Hider)
        .Field("ShowAgainAfter", &EffectsPanel::ShowAgainAfter);
    registry.Register<FlyToLauncher>()
        .Field("Fly", &FlyToLauncher::Fly)
        .Field("From", &FlyToLauncher::From)
        .Field("Counter", &FlyToLauncher::Counter)
        .Field("Count", &FlyToLauncher::Count)
        .Field("Spread", &FlyToLauncher::Spread)
        .Field("Interval", &FlyToLauncher::Interval);
}

void registerSandboxComponents(engine::ComponentRegistry& registry) {
    registry.Register<TestScene>()
        .Field("SceneName", &TestScene::SceneName)
        .Field("LevelName", &TestScene::LevelName);
    // Registered by type alone, with no member bound to a field name.
    registry.Register<TestAI>();
}

void resetStatics() {
    // A static pointer keeps its value until something assigns it, so without this it could still
    // point at an object from before the reset.
    TestAI::Instance = nullptr;
}

}  // namespace

void InstallDev() {
    auto& registry = engine::ComponentRegistry::Get();
    registerGalleryComponents(registry);
    registerSandboxComponents(registry);
    // The function is only handed over here, not run; TestAI::Instance is untouched by the install
    // itself.
    engine::Runtime::OnReset("dev", resetStatics);
}

}  // namespace inkhold
