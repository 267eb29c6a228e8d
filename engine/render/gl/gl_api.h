// The one place the renderer includes GL from: OpenGL ES 3.0 (libGLESv2 on the desktop, WebGL2 in
// the browser), with shaders in GLSL ES 3.00. Only files in engine/render/gl include it.
#pragma once

#include <GLES3/gl3.h>
