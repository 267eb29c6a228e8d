/*
 * Splits the places of a stroke into a paid front part and an unpaid rest, and gives each its own
 * marker pool. place() brings a pool to the wanted size by moving markers between live and idle,
 * then positions the live ones, so repeated Show calls reuse objects.
 */
#include "game/draw/stroke_preview.h"

#include "engine/scene/instantiate.h"

namespace inkhold {

size_t PaidPlaceCount(size_t places, int ink, int cost) {
    size_t paid = 0;
    for (size_t i = 0; i < places; ++i) {
        // Ink 25 at cost 10 pays for two of five places: 25, 15, then 5 is too little.
        if (ink >= cost) {
            ink -= cost;
            ++paid;
        }
    }
    return paid;
}

void StrokePreview::Show(const std::vector<engine::Vec3>& places, size_t paid, engine::Object* root,
                         const engine::Object* paidTemplate, const engine::Object* unpaidTemplate) {
    // Without this cap the unsigned subtraction below could wrap to a huge count.
    paid = std::min(paid, places.size());
    place(mPaid, paid, places.data(), root, paidTemplate);
    place(mUnpaid, places.size() - paid, places.data() + paid, root, unpaidTemplate);
    mShownPlaces = places.size();
    mShownPaid = paid;
}

void StrokePreview::Hide() {
    place(mPaid, 0, nullptr, nullptr, nullptr);
    place(mUnpaid, 0, nullptr, nullptr, nullptr);
    mShownPlaces = 0;
    mShownPaid = 0;
}

void StrokePreview::place(Pool& pool, size_t count, const engine::Vec3* at, engine::Object* root,
                          const engine::Object* source) {
    // A missing template empties the pool, which is also how Hide() can pass null for everything.
    if (source == nullptr) {
        count = 0;
    }
    while (pool.live.size() > count) {
        if (engine::Object* marker = pool.live.back().get()) {
            marker->SetActive(false);
            pool.idle.push_back(marker);
        }
        pool.live.pop_back();
    }
    while (pool.live.size() < count) {
        engine::Object* marker = nullptr;
        // Handles of markers destroyed elsewhere read as null and are dropped; a copy is made only
        // when no idle marker is left. A reused marker keeps its earlier parent, as root is used
        // only for new copies.
        while (marker == nullptr && !pool.idle.empty()) {
            marker = pool.idle.front().get();
            pool.idle.pop_front();
        }
        if (marker == nullptr) {
            marker = &engine::Instantiate(*source, root, engine::Placement::KeepLocal);
        }
        marker->SetActive(true);
        pool.live.emplace_back(marker);
    }
    for (size_t i = 0; i < count; ++i) {
        if (engine::Object* marker = pool.live[i].get()) {
            marker->GetTransform().SetPosition(at[i]);
        }
    }
}

}  // namespace inkhold
