/*
 * Drives the panel's pulse and the star ring from one clock, `mClock`, which is negative while
 * nothing plays. Play stores the rest scale, has the stars made if there are none and sets the
 * clock to 0. FrameTick then works out scale, star positions and fade afresh from the share of
 * `Seconds` that has passed, until finish puts the panel back and hides the stars.
 */
#include "game/ui/upgrade_celebration.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {
namespace {
constexpr float kStarSize = 64;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void UpgradeCelebration::Play() {
    // A replay during a run keeps the stored scale: the panel is swollen then, and taking that as
    // rest would leave it larger after each replay.
    if (!Playing()) {
        mRestScale = GetTransform().LocalScale();
    }
    makeStars();
    mClock = 0;
}

void UpgradeCelebration::makeStars() {
    if (!mStars.empty()) {
        return;
    }
    for (int i = 0; i < StarCount; ++i) {
        engine::Object& star = engine::World::Get().CreateObject("Star");
        star.SetParent(&Owner(), engine::Placement::KeepLocal);
        auto* rect = star.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {kStarSize, kStarSize};
        auto* image = star.AddComponent<engine::Image>();
        image->sprite = "Sprites/UI/Star";
        image->raycastTarget = false;
        // Hidden until the first tick that places them.
        star.SetActive(false);
        mStars.emplace_back(&star);
    }
}

void UpgradeCelebration::FrameTick() {
    if (!Playing()) {
        return;
    }
    mClock += engine::Time::UnscaledDeltaTime();
    // Tested before the division, so a `Seconds` of 0 ends on the first tick.
    if (mClock >= Seconds) {
        finish();
        return;
    }
    const float t = mClock / Seconds;
    // Up to the pop in the first third, back to rest by the end.
    const float swell = t < 1.0f / 3 ? t * 3 : 1 - (t - 1.0f / 3) * 1.5f;
    // With a PopScale of 1.15 the scale is 1.075 at t = 1/6, 1.15 at 1/3 and 1.075 again at 2/3.
    // The clamp stops rounding from taking it below rest.
    const float scale = 1 + (PopScale - 1) * std::max(0.0f, swell);
    GetTransform().SetLocalScale(mRestScale * scale);
    for (size_t i = 0; i < mStars.size(); ++i) {
        engine::Object* star = mStars[i].get();
        // A lost star leaves its gap in the ring; the others keep their angles.
        if (star == nullptr) {
            continue;
        }
        star->SetActive(true);
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(mStars.size());
        // Fast at first, then slowing: at t = 0.5 a star has covered 0.75 of the way, 195 of 260
        // units.
        const float out = StarDistance * (1 - (1 - t) * (1 - t));
        if (auto* rect = star->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {std::cos(angle) * out, std::sin(angle) * out};
        }
        if (auto* image = star->GetComponent<engine::Image>()) {
            image->color.a = 1 - t;
        }
    }
}

void UpgradeCelebration::finish() {
    mClock = -1;
    GetTransform().SetLocalScale(mRestScale);
    for (const engine::Ref<engine::Object>& star : mStars) {
        if (star) {
            star->SetActive(false);
        }
    }
}

}  // namespace inkhold
