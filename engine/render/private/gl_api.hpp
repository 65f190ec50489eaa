#pragma once
// The OpenGL entry points of the render module. On the desktop libepoxy resolves them at
// run time for either dialect the window opens (OpenGL 3.3 core, OpenGL ES 3.0); in the
// browser they are WebGL 2's, which emscripten declares as OpenGL ES 3.0.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wb::gpu {

// The context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for OpenGL ES 3.0).
inline int context_version() {
#if defined(__EMSCRIPTEN__)
  return 30;  // WebGL 2 is OpenGL ES 3.0
#else
  return epoxy_gl_version();
#endif
}

}  // namespace wb::gpu
