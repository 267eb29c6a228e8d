// What one rendered frame cost the GPU interface: draw calls, instances drawn and GL errors seen,
// and the UI sprite rasters it had to draw on the CPU.
// Filled by the scene and UI renderers during a frame; read by tests and benchmarks afterwards.
#pragma once

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // models, particles and UI quads drawn, however they were batched
    int glErrors = 0;
    int spriteRasters = 0;  // drawn for this frame, not those drawn ahead (UiRenderer::Prepare)
};

}  // namespace engine::gl
