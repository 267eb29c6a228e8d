// Shader programs built together: every compile and link is asked for first, and each outcome is
// read after; a program that fails is 0 with its own reason logged, and the others still work.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "gl/gl_game_test.h"

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vPlace;
void main() {
    vPlace = aPosition;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vPlace;
out vec4 fragColor;
void main() { fragColor = vec4(vPlace, 0.0, 1.0); }
)";
constexpr const char* kFragmentThatDoesNotCompile = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(undeclared, 1.0); }
)";
// Reads an input the vertex shader never writes: each compiles, the pair does not link.
constexpr const char* kFragmentThatDoesNotLink = R"(#version 300 es
precision mediump float;
in vec3 vNowhere;
out vec4 fragColor;
void main() { fragColor = vec4(vNowhere, 1.0); }
)";

class GlPrograms : public testing_support::GlGameTest {};

TEST_F(GlPrograms, EachProgramOfABatchWorksOrFailsWithItsOwnReason) {
    const engine::gl::ProgramSource sources[] = {
        {"first", kVertex, kFragment},
        {"uncompiled", kVertex, kFragmentThatDoesNotCompile},
        {"unlinked", kVertex, kFragmentThatDoesNotLink},
        {"last", kVertex, kFragment}};
    const std::vector<GLuint> built = engine::gl::BuildPrograms(sources);
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[1], 0u);
    EXPECT_EQ(built[2], 0u);
    for (GLuint program : {built[0], built[3]}) {
        ASSERT_NE(program, 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        glDeleteProgram(program);
    }
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "fragment shader of \"uncompiled\" does not compile"),
        1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "program \"unlinked\" does not link"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "render:"), 2);
    EXPECT_EQ(engine::gl::CheckErrors("building the programs"), 0);
}

}  // namespace
