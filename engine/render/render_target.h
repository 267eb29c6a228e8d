// A render target: a texture a camera draws into and the UI can show. Here it is a description
// (size, format, depth); the GL renderer gives it pixels. Owned by whoever made it (shared).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class TextureFormat { RGBA8, RGB8, R8 };

struct RenderTargetDesc {
    int width = 256;
    int height = 256;
    TextureFormat format = TextureFormat::RGBA8;
    int depthBits = 24;  // 0: no depth buffer
};

class RenderTarget {
public:
    explicit RenderTarget(RenderTargetDesc desc, std::string name = {})
        : desc_(desc), name_(std::move(name)) {}
    const RenderTargetDesc& Desc() const { return desc_; }
    const std::string& Name() const { return name_; }
    // The renderer's texture for it (0 until a renderer has drawn it).
    uint32_t RendererTexture() const { return rendererTexture_; }
    void SetRendererTexture(uint32_t id) { rendererTexture_ = id; }

private:
    RenderTargetDesc desc_;
    std::string name_;
    uint32_t rendererTexture_ = 0;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace engine
