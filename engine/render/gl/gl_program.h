// Shader programs and GL error checks shared by the scene and UI renderers. Sources are GLSL ES
// 3.00 ("#version 300 es" first), so that the same text runs on WebGL2. Main thread, with the GL
// context current.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

// Compiles and links a program; attribute locations come from the sources' layout qualifiers.
// On failure logs the compiler's or linker's message with `name` and gives 0.
GLuint BuildProgram(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource);

struct ProgramSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};
// The same for several programs, one for each source in order: every compile and link is asked
// for before any outcome is read, so that a driver that builds programs in the background (WebGL
// with KHR_parallel_shader_compile) works on all of them while the caller waits once.
std::vector<GLuint> BuildPrograms(std::span<const ProgramSource> sources);

// Logs every pending GL error with `where` and gives how many there were.
int CheckErrors(std::string_view where);

// Whether the passes of every frame, and the warm-up draws before the first screen, ask for GL
// errors. Each ask waits for the GPU (a round trip through the browser on WebGL), which a
// player's frame and start cannot afford; debug builds, tests and the desktop keep them on (the
// default), the player's web page turns them off. The checks that decide whether a renderer
// could be made run either way.
void SetFrameErrorChecks(bool on);
bool FrameErrorChecks();
// CheckErrors while the frame checks are on; 0, without asking GL, while they are off.
int CheckFrameErrors(std::string_view where);

}  // namespace engine::gl
