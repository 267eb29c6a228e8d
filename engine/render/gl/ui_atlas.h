// The UI's texture atlas: 2048 x 2048 RGBA pages that rasterised sprites and glyphs are packed
// into on shelves, uploaded once and sampled with linear filtering, so that most of a screen
// draws from one texture. Pages hold premultiplied alpha, so that filtering between a soft edge
// and clear pixels does not darken it; the UI shader divides it back. Owned by the UiRenderer;
// main thread, with the GL context current.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

// Where an image landed: its page and the texture coordinates of its outer edges.
struct AtlasSlot {
    GLuint texture = 0;
    float uLeft = 0, uRight = 0;
    float vTop = 0, vBottom = 0;

    // Texture coordinates of a point given as fractions of the image (x right, y up).
    Vec2 Uv(float across, float up) const {
        return {uLeft + (uRight - uLeft) * across, vBottom + (vTop - vBottom) * up};
    }
};

class UiAtlas {
public:
    static constexpr int kPageSize = 2048;
    // The largest image that fits on a page with its padding.
    static constexpr int kLargestImage = kPageSize - 8;

    UiAtlas() = default;
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Packs an RGBA image (top row first, straight alpha) onto the first page with room, opening
    // a page when none has. `repeatEdges` fills the one-pixel ring around it with copies of its
    // edge pixels, so that sampling right at its edge (nine-slice strips, stretched pictures)
    // shows no seam; otherwise the ring is clear, as glyphs need. Nullopt, logged, when the image
    // is larger than a page or GL cannot make one.
    std::optional<AtlasSlot> Add(const uint8_t* rgba, int width, int height, bool repeatEdges);

    // Every page holds a small white block at the same place: plain rectangles sample it, so
    // they batch with whatever page is bound.
    Vec2 WhiteUv() const;
    // A page to draw plain rectangles from when no page is bound yet (opens one if needed).
    GLuint AnyPage();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    bool IsPage(GLuint texture) const;
    // Drops every page and its textures.
    void Clear();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
    };

    Page* openPage();
    static std::optional<Vec2> place(Page& page, int width, int height);
    void upload(const Page& page, Vec2 at, const uint8_t* rgba, int width, int height,
                bool repeatEdges);

    std::vector<Page> pages_;
    std::vector<uint8_t> staging_;  // the padded image on its way to GL, kept between uploads
};

}  // namespace engine::gl
