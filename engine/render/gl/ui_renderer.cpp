/*
 * Draws a frame's list of UI items with a single vertex buffer and one draw call per batch. Draw
 * first builds the mesh, which rasterises missing sprites and glyphs into the atlas on the way,
 * and only then issues GL calls. Items are added in list order, so later ones blend over earlier
 * ones and only neighbours sharing a texture merge. Sprites can be rasterised ahead through
 * Prepare, and WarmUpNext runs the same drawing path once on a speck.
 */
#include "engine/render/gl/ui_renderer.h"

#include <cmath>
#include <cstddef>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/ui_atlas.h"
#include "engine/render/gl/ui_mesh.h"
#include "engine/render/gl/ui_raster_cache.h"
#include "engine/render/gl/ui_shaders.h"
#include "engine/ui/sprite.h"

namespace engine::gl {
namespace {

// Pages past this many are a sign of sprites and glyphs piling up (text scaling through many
// sizes, say): the atlas starts over on the next frame.
constexpr int kMostPages = 4;
// A glyph drawn within this much of its raster's size is drawn pixel for pixel, snapped to the
// pixel grid: crisp text is worth a size off by a few per cent.
constexpr float kGlyphSnapSlack = 0.06f;

const std::string kDefaultShader = "UI/Default";
const std::string kGreyShader = "UI/ImageGreyShader";

Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Everything the renderer owns, GL names included, so it must be destroyed with the context
// current. GL ignores the name 0 when deleting, so a state abandoned halfway through Create is
// released by the same destructor.
struct UiRenderer::State {
    UiProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    // The largest size the vertex store has reached; it does not shrink.
    size_t bufferBytes = 0;
    UiAtlas atlas;
    // Holds a reference to `atlas`, which therefore has to be declared first: it is built before
    // this and destroyed after it.
    UiRasterCache rasters{atlas};
    UiMesh mesh;
    // Set at the end of a Draw and acted on at the start of the next, because clearing during a
    // build would delete textures that batches already name.
    bool startOverNextFrame = false;
    bool warmedUp = false;
    std::set<std::string, std::less<>> unknownShaders;

    ~State() {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program.program);
    }

    float greyFor(const std::string& shader) {
        if (shader == kGreyShader) {
            return 1;
        }
        // Inserting succeeds only the first time, so each unknown name is logged once and not on
        // every frame.
        if (!shader.empty() && shader != kDefaultShader && unknownShaders.insert(shader).second) {
            Log::Error(
                Str("render: UI shader \"", shader, "\" is unknown; drawn with ", kDefaultShader));
        }
        return 0;
    }

    // Plain rectangles sample the white block of whichever page is bound, to stay in its batch.
    void useAnyPage() {
        // Texture 0 of an empty mesh and a texture from outside the atlas both fail this test and
        // lead to a switch to a page.
        if (!atlas.IsPage(mesh.CurrentTexture())) {
            mesh.UseTexture(atlas.AnyPage());
        }
    }

    // Clips each fill piece against each cell, so a radial fill of a nine-slice makes up to 4 x 9
    // = 36 attempts; combinations that do not overlap add nothing. The cells stay the same
    // whatever the fill, so filling reveals the picture without moving it.
    void addFilled(const UiDrawItem& item, const UiCell* cells, int cellCount,
                   const UiPaint& paint) {
        std::array<UiOutline, 4> pieces;
        int count = 0;
        switch (item.fill.method) {
            case FillMethod::None:
                pieces[0] = UiOutline::OfRect(item.local);
                count = 1;
                break;
            case FillMethod::Horizontal:
            case FillMethod::Vertical:
                pieces[0] = UiOutline::OfRect(item.fill.visible);
                count = 1;
                break;
            case FillMethod::Radial:
                count = RadialFillPieces(item.local, item.fill.startDegrees, item.fill.sweepDegrees,
                                         pieces);
                break;
        }
        for (int p = 0; p < count; ++p) {
            for (int c = 0; c < cellCount; ++c) {
                mesh.AddClipped(pieces[p], cells[c], item.toScreen, paint);
            }
        }
    }

    void addImage(const UiDrawItem& item, const UiPaint& paint) {
        if (item.sprite == nullptr) {
            useAnyPage();
            Vec2 white = atlas.WhiteUv();
            // Both corners share one texture coordinate, so every point inside samples the same
            // white spot and the tint alone gives the colour.
            UiCell cell{item.local, white, white};
            addFilled(item, &cell, 1, paint);
            return;
        }
        // Checked before the cache is asked, so an empty rectangle does not cause a raster to be
        // made.
        if (item.local.Width() <= 0 || item.local.Height() <= 0) {
            return;
        }
        const Sprite& sprite = *item.sprite;
        const SpriteRaster* raster =
            rasters.ForSprite(item.sprite, SpritePixelsPerUnit(sprite, item.local, item.toScreen));
        if (raster == nullptr) {
            return;
        }
        const AtlasSlot slot = raster->slot;
        mesh.UseTexture(slot.texture);
        // Nine-slice: the native lines where the border strips meet the middle, mapped into the
        // rectangle; an axis whose borders leave no middle stretches evenly.
        Vec2 n = sprite.nativeSize;
        const SpriteBorder& b = sprite.border;
        // With a width of 100 and borders of 20 and 30 the lines are 0, 20, 70 and 100. Without
        // slicing they are 0, 0, 100 and 100, whose first and last columns are empty and skipped
        // below, leaving one cell across that axis.
        bool slicedX = b.left + b.right > 0 && b.left + b.right < n.x;
        bool slicedY = b.bottom + b.top > 0 && b.bottom + b.top < n.y;
        const float xs[] = {0, slicedX ? b.left : 0, slicedX ? n.x - b.right : n.x, n.x};
        const float ys[] = {0, slicedY ? b.bottom : 0, slicedY ? n.y - b.top : n.y, n.y};
        std::array<UiCell, 9> cells;
        int count = 0;
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) {
                    continue;
                }
                Vec2 low{xs[i], ys[j]}, high{xs[i + 1], ys[j + 1]};
                // Positions go through the sprite's mapping, while texture coordinates are plain
                // fractions of the native size. They hold for a raster of any scale, so the cells
                // need not know which one was picked.
                cells[count++] = {
                    {sprite.MapPoint(low, item.local), sprite.MapPoint(high, item.local)},
                    slot.Uv(low.x / n.x, low.y / n.y),
                    slot.Uv(high.x / n.x, high.y / n.y)};
            }
        }
        addFilled(item, cells.data(), count, paint);
    }

    void addText(const UiDrawItem& item, const UiPaint& paint) {
        const UiPlacement& map = item.toScreen;
        float axisLength = length(map.axisY);
        // A zero axis has to be turned away here because its length is divided by below.
        if (item.font == nullptr || item.pixelSize < 0.5f || axisLength == 0) {
            return;
        }
        int rasterSize = GlyphRasterSize(item.pixelSize);
        // What is left between the wanted size and the rastered one: 100 is rastered at 99 and
        // stretched by 1.01.
        float stretch = item.pixelSize / static_cast<float>(rasterSize);
        // Glyph pixels along the item's axes (a squeezed text squeezes its glyphs too).
        Vec2 across = map.axisX * (stretch / axisLength);
        // This step is exactly `stretch` pixels long, so the pixel size is taken along the item's
        // vertical axis. The horizontal step keeps the ratio of the two axes: lengths of 1 across
        // and 2 up draw glyphs at half width.
        Vec2 up = map.axisY * (stretch / axisLength);
        // Snapping needs upright, unmirrored text scaled evenly on both axes, and a raster near
        // the wanted size. A size of 10.4 rastered at 10 is off by 4 per cent and snaps; 5.4
        // rastered at 5 is off by 8 and does not.
        bool snap = map.IsUpright() && map.axisX.x > 0 && map.axisY.y > 0 &&
                    std::abs(map.axisX.x - map.axisY.y) <= 1e-4f * map.axisY.y &&
                    std::abs(stretch - 1) <= kGlyphSnapSlack &&
                    rasterSize <= UiRasterCache::kExactGlyphPixels;
        for (const UiGlyph& glyph : item.glyphs) {
            const GlyphRaster* raster = rasters.ForGlyph(item.font, glyph.codepoint, rasterSize);
            // Width 0 marks a glyph with nothing to draw, such as a space. Skipping it does not
            // shift the rest, as each glyph carries its own pen position.
            if (raster == nullptr || raster->width == 0) {
                continue;
            }
            const GlyphRaster g = *raster;
            mesh.UseTexture(g.slot.texture);
            float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
            std::array<Vec2, 4> corners;
            if (snap) {
                // The pen is already in screen pixels. Only the top left corner is rounded and the
                // raster's own size is added to it, so each texel covers one pixel; `stretch` is
                // left out on purpose of sharpness.
                Vec2 topLeft{std::round(glyph.pen.x + static_cast<float>(g.left)),
                             std::round(glyph.pen.y + static_cast<float>(g.top))};
                corners = {Vec2{topLeft.x, topLeft.y - h}, Vec2{topLeft.x + w, topLeft.y - h},
                           Vec2{topLeft.x + w, topLeft.y}, topLeft};
            } else {
                // The offsets from the pen are in raster pixels, so they are scaled and turned
                // along the same steps as the glyph itself.
                Vec2 topLeft = glyph.pen + across * static_cast<float>(g.left) +
                               up * static_cast<float>(g.top);
                corners = {topLeft - up * h, topLeft - up * h + across * w, topLeft + across * w,
                           topLeft};
            }
            // Texture coordinates run in the same order as the corners: bottom left, bottom right,
            // top right, top left. Changing one list means changing the other.
            mesh.AddQuad(corners,
                         {g.slot.Uv(0, 0), g.slot.Uv(1, 0), g.slot.Uv(1, 1), g.slot.Uv(0, 1)},
                         paint);
        }
    }

    void addTexture(const UiDrawItem& item, const UiPaint& paint) {
        GLuint texture = item.texture == nullptr ? 0 : item.texture->RendererTexture();
        if (texture == 0) {
            return;  // not drawn by the scene renderer yet
        }
        // This texture is not an atlas page, so it ends the current batch, and drawMesh treats its
        // colours as straight alpha.
        mesh.UseTexture(texture);
        UiCell cell{item.local, item.uvRect.min, item.uvRect.max};
        mesh.AddClipped(UiOutline::OfRect(item.local), cell, item.toScreen, paint);
    }

    void build(const std::vector<UiDrawItem>& items) {
        mesh.Clear();
        for (const UiDrawItem& item : items) {
            // The shader name is looked up before the visibility test, so an unknown one is logged
            // even for an item that is not drawn.
            UiPaint paint =
                UiPaint::Of(item.color * item.material.color, greyFor(item.material.shader));
            // Tests the rounded byte, so a combined alpha below about 0.002 (half of 1/255) counts
            // as invisible.
            if (paint.color[3] == 0) {
                continue;  // invisible (such as a clear pointer catcher): nothing to rasterise
            }
            switch (item.kind) {
                case UiDrawKind::Image:
                    addImage(item, paint);
                    break;
                case UiDrawKind::Text:
                    addText(item, paint);
                    break;
                case UiDrawKind::Texture:
                    addTexture(item, paint);
                    break;
            }
        }
    }

    // Sets the GL state it needs itself. On return blending is off and no program or vertex array
    // is bound, but depth testing and culling stay off and the viewport stays changed, so a pass
    // that follows has to set those for itself.
    void drawMesh(int framebufferWidth, int framebufferHeight, RenderStats& stats) {
        glViewport(0, 0, framebufferWidth, framebufferHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Straight alpha over the frame; destination alpha gathers coverage the same way.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program.program);
        // Clip space is 2 units across, so at a width of 1920 a pixel is 2/1920. Both sizes must
        // be above zero, which Draw checks before calling.
        glUniform2f(program.pixelToClip, 2.0f / static_cast<float>(framebufferWidth),
                    2.0f / static_cast<float>(framebufferHeight));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vertexArray);
        upload();
        for (const UiBatch& batch : mesh.Batches()) {
            // A batch stays empty when the item that chose its texture was clipped away entirely.
            if (batch.count == 0) {
                continue;
            }
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            // Set for each batch, because pages and other textures can alternate within one frame.
            glUniform1i(program.premultiplied, atlas.IsPage(batch.texture) ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
            ++stats.drawCalls;
        }
        stats.instances += mesh.Pieces();
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
    }

    void upload() {
        const std::vector<UiVertex>& vertices = mesh.Vertices();
        size_t bytes = vertices.size() * sizeof(UiVertex);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // After a frame of 900 vertices, one of 600 still gets a store for 900 and fills only its
        // first part. The buffer keeps its name, so the attribute setup made in Create goes on
        // working.
        bufferBytes = std::max(bytes, bufferBytes);
        // A fresh store each frame, so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    }
};

// Returns null on failure; the state made so far is then released by its destructor. The attribute
// layout is recorded once in the vertex array, so drawing only has to bind that.
std::unique_ptr<UiRenderer> UiRenderer::Create() {
    auto state = std::make_unique<State>();
    state->program = BuildUiProgram();
    if (state->program.program == 0) {
        return nullptr;  // the compiler's message is logged
    }
    glGenVertexArrays(1, &state->vertexArray);
    glGenBuffers(1, &state->vertexBuffer);
    if (state->vertexArray == 0 || state->vertexBuffer == 0) {
        Log::Error("render: the UI renderer cannot make its vertex array or buffer");
        return nullptr;
    }
    glBindVertexArray(state->vertexArray);
    // Has to be bound before the attribute pointers are set: each one records the buffer bound at
    // that moment and reads its pointer argument as a byte offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, state->vertexBuffer);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr GLsizei kStride = sizeof(UiVertex);
    glEnableVertexAttribArray(kUiPosition);
    glVertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(kUiTexCoord);
    glVertexAttribPointer(kUiTexCoord, 2, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(UiVertex, texCoord)));
    glEnableVertexAttribArray(kUiColor);
    // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(kUiGrey);
    glVertexAttribPointer(kUiGrey, 1, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, grey)));
    glBindVertexArray(0);
    glUseProgram(state->program.program);
    // The sampler keeps this value with the program, so it is set once; it must match the texture
    // unit that drawMesh activates.
    glUniform1i(state->program.texture, 0);
    glUseProgram(0);
    if (CheckErrors("UI renderer setup") > 0) {
        return nullptr;
    }
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(state)));
}

UiRenderer::UiRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, as the unique_ptr needs the full type to delete it.
UiRenderer::~UiRenderer() = default;

// The two are cleared together: cached rasters hold texture names and coordinates of atlas pages,
// and would point at deleted textures if they outlived them. Images prepared but not yet taken are
// dropped too.
void UiRenderer::ClearCaches() {
    state_->rasters.Clear();
    state_->atlas.Clear();
    state_->startOverNextFrame = false;
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, int framebufferWidth,
                      int framebufferHeight, RenderStats& stats) {
    State& s = *state_;
    if (s.startOverNextFrame) {
        Log::Info(Str("render: the UI atlas reached ", s.atlas.PageCount(),
                      " pages; drawing its sprites and glyphs again"));
        ClearCaches();
    }
    // Runs even when the framebuffer has no size, so rasters are still made and only the GL
    // drawing is skipped.
    s.build(items);
    if (!s.mesh.Vertices().empty() && framebufferWidth > 0 && framebufferHeight > 0) {
        s.drawMesh(framebufferWidth, framebufferHeight, stats);
    }
    stats.glErrors += CheckFrameErrors("UI pass");
    // Comes after the build, so that it counts the rasters this frame made and sees whether a
    // prepared image was taken.
    s.rasters.EndFrame(stats);
    // Four pages are still kept; a fifth makes the next Draw start over.
    s.startOverNextFrame = s.atlas.PageCount() > kMostPages;
}

// Asks for the same pixels per unit as addImage does for the same item, so the image is found when
// that item is drawn. It covers sprites only: glyphs are rasterised when the text is first drawn.
void UiRenderer::Prepare(const std::vector<UiDrawItem>& items) {
    State& s = *state_;
    for (const UiDrawItem& item : items) {
        if (item.kind == UiDrawKind::Image && item.sprite != nullptr && item.local.Width() > 0 &&
            item.local.Height() > 0) {
            s.rasters.PrepareSprite(item.sprite,
                                    SpritePixelsPerUnit(*item.sprite, item.local, item.toScreen));
        }
    }
}

// True when this call did the work, false on later calls, so it can be called repeatedly until
// nothing is left.
bool UiRenderer::WarmUpNext() {
    State& s = *state_;
    if (s.warmedUp) {
        return false;
    }
    s.warmedUp = true;
    // One triangle far smaller than a pixel from an atlas page, drawn as every UI batch is.
    s.mesh.Clear();
    // Opens the first atlas page if there is none, so its texture exists before a real frame needs
    // it.
    s.mesh.UseTexture(s.atlas.AnyPage());
    const Vec2 white = s.atlas.WhiteUv();
    const UiRect speck{{0, 0}, {1e-3f, 1e-3f}};
    s.mesh.AddClipped(UiOutline::OfRect(speck), {speck, white, white}, UiPlacement{},
                      UiPaint::Of(Color::White(), 0));
    // Thrown away, so the warm-up draw does not show up in a frame's figures.
    RenderStats ignored;
    // Leaves a viewport of 1 x 1 behind; the next drawMesh sets its own.
    s.drawMesh(1, 1, ignored);
    s.mesh.Clear();
    CheckFrameErrors("UI warming up");
    return true;
}

}  // namespace engine::gl
