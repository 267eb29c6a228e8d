/*
 * Packs many small images into a few large textures, so that UI draws can share a texture. Add
 * looks for room page by page, opens a new page when none has any, then copies the image in with
 * its ring and returns its place as texture coordinates. Within a page, images stand side by side
 * on shelves that are stacked from row 0. Room is not given back image by image: only Clear
 * empties the atlas.
 */
#include "engine/render/gl/ui_atlas.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::gl {
namespace {
// Each image is stored with a one-pixel ring around it: linear filtering at the image's edge
// reads half a texel beyond it, and the ring decides what that half shows.
constexpr int kRing = 1;
// Every page starts with a white square of this size, so plain coloured shapes can be drawn from
// the same texture as images.
constexpr int kWhiteBlock = 4;
// A shelf may be this much taller than what goes on it before a new shelf is better.
constexpr float kShelfWaste = 1.5f;

constexpr float texelToUv(float texels) {
    return texels / static_cast<float>(UiAtlas::kPageSize);
}
}  // namespace

UiAtlas::~UiAtlas() {
    Clear();
}

// Slots handed out earlier name deleted textures after this, so their holders must add the images
// again.
void UiAtlas::Clear() {
    for (const Page& page : pages_) {
        glDeleteTextures(1, &page.texture);
    }
    pages_.clear();
}

Vec2 UiAtlas::WhiteUv() const {
    // The middle of the block, 1 + 4 / 2 = 3 texels in from the corner. One answer serves all
    // pages because openPage places the block first on each.
    float centre = texelToUv(kRing + kWhiteBlock * 0.5f);
    return {centre, centre};
}

bool UiAtlas::IsPage(GLuint texture) const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [&](const Page& page) { return page.texture == texture; });
}

GLuint UiAtlas::AnyPage() {
    // Opens the first page if there is none yet; 0 means that GL could not make it.
    if (pages_.empty() && openPage() == nullptr) {
        return 0;
    }
    return pages_.front().texture;
}

UiAtlas::Page* UiAtlas::openPage() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        Log::Error("render: the UI atlas cannot make a texture for a new page");
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Never sampled outside what is uploaded (each image brings its ring), so left undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Page& page = pages_.emplace_back();
    page.texture = texture;
    std::vector<uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
    // The page is still empty, so this lands at 0, 0, where WhiteUv expects it. Nothing may be
    // placed before it.
    std::optional<Vec2> at = place(page, kWhiteBlock, kWhiteBlock);
    upload(page, *at, white.data(), kWhiteBlock, kWhiteBlock, true);
    return &page;
}

// Finds room for the image and its ring, and claims it at once. The lowest shelf that wastes
// little height comes first, then a new shelf, then the lowest shelf that fits at all. Nullopt
// leaves the page unchanged.
std::optional<Vec2> UiAtlas::place(Page& page, int width, int height) {
    int w = width + 2 * kRing, h = height + 2 * kRing;
    auto fits = [&](const Shelf& s) { return s.height >= h && s.usedWidth + w <= kPageSize; };
    Shelf* best = nullptr;
    Shelf* anyFit = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (!fits(shelf)) {
            continue;
        }
        if (anyFit == nullptr || shelf.height < anyFit->height) {
            anyFit = &shelf;
        }
        // An image 20 high needs 22 with its ring, so shelves up to 35 high are accepted here; a
        // taller one is only a last resort.
        if (static_cast<float>(shelf.height) <= static_cast<float>(h) * kShelfWaste + 2) {
            best = best == nullptr || shelf.height < best->height ? &shelf : best;
        }
    }
    if (best == nullptr && page.usedHeight + h <= kPageSize && w <= kPageSize) {
        best = &page.shelves.emplace_back(Shelf{page.usedHeight, h, 0});
        page.usedHeight += h;
    }
    if (best == nullptr) {
        best = anyFit;  // the page is nearly full: a roomy shelf beats a new page
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    Vec2 at{static_cast<float>(best->usedWidth), static_cast<float>(best->y)};
    best->usedWidth += w;
    return at;
}

// Builds the image with its ring in staging memory, premultiplied, and sends it in one call. With
// `repeatEdges` the ring copies the nearest edge pixel, so the edge stays solid under filtering;
// without it the ring is transparent and the edge fades out.
void UiAtlas::upload(const Page& page, Vec2 at, const uint8_t* rgba, int width, int height,
                     bool repeatEdges) {
    int w = width + 2 * kRing, h = height + 2 * kRing;
    staging_.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        int sourceY = std::clamp(y - kRing, 0, height - 1);
        bool ringRow = y < kRing || y >= height + kRing;
        for (int x = 0; x < w; ++x) {
            int sourceX = std::clamp(x - kRing, 0, width - 1);
            bool ring = ringRow || x < kRing || x >= width + kRing;
            // The staging memory was filled with zeros, so skipping leaves this pixel transparent.
            if (ring && !repeatEdges) {
                continue;
            }
            const uint8_t* in = &rgba[(static_cast<size_t>(sourceY) * width + sourceX) * 4];
            uint8_t* out = &staging_[(static_cast<size_t>(y) * w + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                // Adding 127 rounds to nearest: 101 at alpha 128 gives 51, where plain division
                // would give 50. Opaque pixels come out unchanged.
                out[ch] = static_cast<uint8_t>((in[ch] * in[3] + 127) / 255);
            }
            out[3] = in[3];
        }
    }
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // These settings belong to the whole context and other uploads change them, as the sprite
    // textures do with the alignment, so they are set each time.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(at.x), static_cast<GLint>(at.y), w, h,
                    GL_RGBA, GL_UNSIGNED_BYTE, staging_.data());
}

std::optional<AtlasSlot> UiAtlas::Add(const uint8_t* rgba, int width, int height,
                                      bool repeatEdges) {
    if (width <= 0 || height <= 0 || width > kLargestImage || height > kLargestImage) {
        Log::Error(Str("render: an image of ", width, " x ", height,
                       " pixels does not fit the UI atlas (pages of ", kPageSize, ")"));
        return std::nullopt;
    }
    Page* page = nullptr;
    std::optional<Vec2> at;
    // Earlier pages are tried first, so gaps left on them are used before a new page is made.
    for (Page& candidate : pages_) {
        if ((at = place(candidate, width, height))) {
            page = &candidate;
            break;
        }
    }
    if (page == nullptr) {
        page = openPage();
        if (page == nullptr || !(at = place(*page, width, height))) {
            return std::nullopt;
        }
    }
    upload(*page, *at, rgba, width, height, repeatEdges);
    // Steps over the ring, so the slot covers the image alone. On a fresh page a 10 x 10 image
    // goes on a new shelf at y 6, below the white block, and spans texels 1 to 11 across and 7 to
    // 17 down.
    float left = at->x + kRing, top = at->y + kRing;
    // Rows go up in upload order, so the image's top row has the smaller v.
    return AtlasSlot{page->texture, texelToUv(left), texelToUv(left + static_cast<float>(width)),
                     texelToUv(top), texelToUv(top + static_cast<float>(height))};
}

}  // namespace engine::gl
