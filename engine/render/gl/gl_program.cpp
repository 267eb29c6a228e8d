/*
 * Turns shader source text into linked programs and drains GL's pending errors into the log.
 * Building takes two passes, one that only issues work and one that reads outcomes and cleans up,
 * and a single program is built as a batch of one. A failure leaves 0 in that program's place and
 * the rest are still built, so results keep matching their sources by index. The per-frame check
 * is the plain error check behind one shared switch.
 */
#include "engine/render/gl/gl_program.h"

#include <string>
#include <vector>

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
    // GL's length counts the closing NUL and is 0 without a log, so the buffer has at least one
    // character. A log of "bad" and a newline reports 5, and the loop below trims it to "bad".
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

GLuint startCompile(GLenum kind, std::string_view source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    // Passed explicitly because a string_view need not end in a NUL.
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    // The status is not asked for here, since that could wait for the compiler; BuildPrograms asks
    // later.
    glCompileShader(shader);
    return shader;
}

// Whether the shader compiled; logs the compiler's message when it did not.
bool compiled(std::string_view name, GLenum kind, GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(Str("render: ", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       " shader of \"", name, "\" does not compile: ", infoLog(shader, false)));
        return false;
    }
    return true;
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

std::vector<GLuint> BuildPrograms(std::span<const ProgramSource> sources) {
    struct Started {
        GLuint vertex, fragment, program;
    };
    std::vector<Started> started;
    started.reserve(sources.size());
    for (const ProgramSource& source : sources) {
        Started s{startCompile(GL_VERTEX_SHADER, source.vertex),
                  startCompile(GL_FRAGMENT_SHADER, source.fragment), glCreateProgram()};
        glAttachShader(s.program, s.vertex);
        glAttachShader(s.program, s.fragment);
        // Linked without knowing whether the shaders compiled: a failed compile makes the link
        // fail too, so the link status alone reveals either.
        glLinkProgram(s.program);
        started.push_back(s);
    }
    std::vector<GLuint> programs;
    programs.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const Started& s = started[i];
        const std::string_view name = sources[i].name;
        GLint ok = GL_FALSE;
        // May block until this link is done, which is why it waits for the second loop.
        glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
        GLuint program = s.program;
        if (ok != GL_TRUE) {
            // A shader that did not compile is the reason to report; else the linker's.
            bool vertexOk = compiled(name, GL_VERTEX_SHADER, s.vertex);
            // Both shaders are checked before the results are combined, so a broken vertex shader
            // does not hide the fragment shader's message.
            bool fragmentOk = compiled(name, GL_FRAGMENT_SHADER, s.fragment);
            if (vertexOk && fragmentOk) {
                Log::Error(
                    Str("render: program \"", name, "\" does not link: ", infoLog(program, true)));
            }
            glDeleteProgram(program);
            program = 0;
        }
        // A linked program keeps its attached shaders alive: GL only marks them here and frees
        // them with the program.
        glDeleteShader(s.vertex);
        glDeleteShader(s.fragment);
        programs.push_back(program);
    }
    return programs;
}

GLuint BuildProgram(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource) {
    const ProgramSource source{name, vertexSource, fragmentSource};
    return BuildPrograms({&source, 1}).front();
}

int CheckErrors(std::string_view where) {
    int count = 0;
    // Each glGetError call gives and clears one error, hence the loop. The cap of 16 ends it if GL
    // keeps reporting errors, so the count given never exceeds 16.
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
    // Errors raised while the checks are off stay pending in GL, so a later CheckErrors can report
    // them under its own `where`.
    return gFrameErrorChecks ? CheckErrors(where) : 0;
}

}  // namespace engine::gl
