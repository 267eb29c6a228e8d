// What one rendered frame cost the GPU interface: draw calls, instances drawn and GL errors seen.
// Filled by the scene and UI renderers during a frame; read by tests and benchmarks afterwards.
#pragma once

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // models, particles and UI quads drawn, however they were batched
    int glErrors = 0;
};

}  // namespace engine::gl
