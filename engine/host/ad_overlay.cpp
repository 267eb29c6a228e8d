#include "engine/host/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_bleed.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Sums of frame steps come out a hair short of the seconds they add up to.
constexpr double kTimeEpsilon = 1e-6;

constexpr Color kBackdrop{0, 0, 0, 0.85f};
constexpr Color kCard{0.13f, 0.14f, 0.17f, 1};
constexpr Color kTitle = Color::White();
constexpr Color kCountdown{1, 0.84f, 0.3f, 1};
constexpr Color kHint{0.72f, 0.74f, 0.78f, 1};
constexpr Color kSkipButton{0.32f, 0.34f, 0.4f, 1};

// Sits on the overlay's root: counts down, ends the advertisement once, and reports the end.
class AdOverlay : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(AdOverlay)
    AdOverlay(AdKind kind, double closesAt, std::function<void(AdEnd)> onEnd)
        : kind_(kind), closesAt_(closesAt), onEnd_(std::move(onEnd)) {}

    // The world drops the overlay's objects without hooks on a run reset: the destructor is the
    // one place that always learns the overlay is gone.
    ~AdOverlay() override {
        if (!onEnd_) {
            return;
        }
        auto onEnd = std::exchange(onEnd_, nullptr);
        try {
            onEnd(AdEnd::TornDown);
        } catch (const std::exception& error) {
            Log::Error(Str("advertisement overlay: reporting its teardown failed: ", error.what()));
        } catch (...) {
            Log::Error("advertisement overlay: reporting its teardown failed");
        }
    }

    void SetCountdown(Text& countdown) {
        countdown_ = &countdown;
        showRemaining();
    }

    void End(AdEnd how) {
        if (!onEnd_) {
            return;
        }
        auto onEnd = std::exchange(onEnd_, nullptr);
        Owner().Destroy();
        onEnd(how);
    }

    void FrameTick() override {
        if (closesAt_ - Time::RealTimeSinceStartup() <= kTimeEpsilon) {
            End(AdEnd::Watched);
            return;
        }
        showRemaining();
    }

    // A click anywhere on an interstitial closes it; a reward only listens to its Skip button,
    // though its backdrop still holds the pointer.
    PointerEvents HandledPointerEvents() const override {
        return kind_ == AdKind::Interstitial ? PointerEvents::Click : PointerEvents::None;
    }
    void PointerClick(const PointerEvent&) override { End(AdEnd::Closed); }

private:
    void showRemaining() {
        Text* countdown = countdown_.get();
        if (countdown == nullptr) {
            return;
        }
        double remaining = std::max(0.0, closesAt_ - Time::RealTimeSinceStartup());
        int seconds = static_cast<int>(std::ceil(remaining - kTimeEpsilon));
        countdown->text =
            Str(kind_ == AdKind::Interstitial ? "Closes in " : "Reward in ", seconds, "\u2026");
    }

    AdKind kind_;
    double closesAt_;
    std::function<void(AdEnd)> onEnd_;
    Ref<Text> countdown_;
};

Object& addPart(Object& parent, std::string name, Vec2 position, Vec2 size) {
    Object& part = World::Get().CreateObject(std::move(name));
    part.SetParent(&parent, engine::Placement::KeepLocal);
    auto* rect = part.AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return part;
}

Text& addLabel(Object& parent, std::string name, Vec2 position, Vec2 size, float fontSize,
               Color color, std::string text) {
    auto* label = addPart(parent, std::move(name), position, size).AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = Alignment::Center;
    // The card and the backdrop take the pointer; a text on top must not split the target.
    label->raycastTarget = false;
    return *label;
}

}  // namespace

Object& ShowAdOverlay(AdKind kind, double seconds, std::function<void(AdEnd)> onEnd) {
    const bool interstitial = kind == AdKind::Interstitial;
    Object& root = World::Get().CreateObject(interstitial ? "HostInterstitialAd" : "HostRewardAd");
    root.AddComponent<RectTransform>();
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = kAdOverlaySortingOrder;
    // The game's own layout rule: the card fits any window and keeps clear of a notch.
    canvas->screenFit = CanvasFit::SafeColumn;
    root.SetPersistent();

    Object& backdrop = addPart(root, "Backdrop", {}, {});
    backdrop.GetComponent<RectTransform>()->StretchOverParent();
    backdrop.AddComponent<ScreenBleed>();
    backdrop.AddComponent<Image>()->color = kBackdrop;

    Object& card = addPart(root, "Card", {}, {880, 720});
    card.AddComponent<Image>()->color = kCard;
    addLabel(card, "Title", {0, 240}, {820, 110}, 80, kTitle,
             interstitial ? "Advertisement" : "Rewarded video");
    Text& countdown = addLabel(card, "Countdown", {0, 80}, {820, 90}, 60, kCountdown, "");
    addLabel(card, "Hint", {0, -70}, {820, 110}, 40, kHint,
             interstitial ? "Click anywhere to close" : "Watch to the end to earn the reward");

    auto* overlay = root.AddComponent<AdOverlay>(kind, Time::RealTimeSinceStartup() + seconds,
                                                 std::move(onEnd));
    overlay->SetCountdown(countdown);
    if (!interstitial) {
        Object& skip = addPart(card, "Skip", {0, -240}, {360, 120});
        skip.AddComponent<Image>()->color = kSkipButton;
        skip.AddComponent<Button>()->onClick.AddListener([overlay = Ref<AdOverlay>(overlay)] {
            if (AdOverlay* showing = overlay.get()) {
                showing->End(AdEnd::Closed);
            }
        });
        Text& label = addLabel(skip, "Label", {}, {}, 56, kTitle, "Skip");
        label.Owner().GetComponent<RectTransform>()->StretchOverParent();
    }
    return root;
}

}  // namespace engine
