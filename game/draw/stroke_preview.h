// The preview of a stroke in progress: a marker where each soldier will stand if the finger lifts
// now, bright where the ink pays for it and red beyond, so that the count on the field is the
// count the lift places. Owns its pooled marker objects (switched off, never destroyed); the
// drawing updates it after every frame's ticks (frame clock), before the frame is drawn.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

// How many of `places` the ink pays for when they are served in stroke order, one payment of
// `cost` each while the ink left is at least the cost: the rule of the lift itself.
size_t PaidPlaceCount(size_t places, int ink, int cost);

class StrokePreview {
public:
    // Markers are copies of the two templates (either may be missing: no markers of that kind),
    // placed under `root`.
    void Show(const std::vector<engine::Vec3>& places, size_t paid, engine::Object* root,
              const engine::Object* paidTemplate, const engine::Object* unpaidTemplate);
    void Hide();

    size_t ShownPlaces() const { return mShownPlaces; }
    size_t ShownPaid() const { return mShownPaid; }

private:
    struct Pool {
        std::vector<engine::Ref<engine::Object>> live;
        std::deque<engine::Ref<engine::Object>> idle;
    };
    static void place(Pool& pool, size_t count, const engine::Vec3* at, engine::Object* root,
                      const engine::Object* source);

    Pool mPaid;
    Pool mUnpaid;
    size_t mShownPlaces = 0;
    size_t mShownPaid = 0;
};

}  // namespace inkhold
