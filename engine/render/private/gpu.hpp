#pragma once
// Small OpenGL helpers shared inside the render module (not a public header for game code).
//
// Shaders are written once in the common subset of GLSL 3.30 core and GLSL ES 3.00; the
// version line (and the ES precision line) is put in front when they are compiled.

#include "gl_api.hpp"

#include <string>
#include <string_view>

namespace wb::gpu {

// Compiles and links a program; 0 with `error` set on failure.
GLuint build_program(std::string_view vertex, std::string_view fragment, bool es,
                     std::string& error);

// The source as the driver sees it: version line first.
std::string with_version(std::string_view body, bool es, bool fragment);

}  // namespace wb::gpu
