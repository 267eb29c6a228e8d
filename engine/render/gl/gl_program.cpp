#include "engine/render/gl/gl_program.h"

#include <string>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

bool gFrameErrorChecks = true;  // main thread, like the context

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

GLuint compile(std::string_view name, GLenum kind, std::string_view source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(Str("render: ", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       " shader of \"", name, "\" does not compile: ", infoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const char* errorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

}  // namespace

GLuint BuildProgram(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource) {
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(Str("render: program \"", name, "\" does not link: ", infoLog(program, true)));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

int CheckErrors(std::string_view where) {
    int count = 0;
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < 16; error = glGetError()) {
        Log::Error(Str("render: ", errorName(error), " in ", where));
        ++count;
    }
    return count;
}

void SetFrameErrorChecks(bool on) {
    gFrameErrorChecks = on;
}

bool FrameErrorChecks() {
    return gFrameErrorChecks;
}

int CheckFrameErrors(std::string_view where) {
    return gFrameErrorChecks ? CheckErrors(where) : 0;
}

}  // namespace engine::gl
