/*
 * Builds OpenGL programs from shader bodies written once for both desktop GL and OpenGL ES. Each
 * body gets its version header, is compiled, and the pair is linked. A failure at any stage
 * releases what was made so far, puts the driver's log in `error` and yields 0; on success the
 * caller owns the program.
 */
#include "gpu.hpp"

#include <vector>

namespace wb::gpu {

std::string with_version(std::string_view body, bool es, bool fragment) {
  // The version directive has to come first in a shader, so bodies must not carry their own.
  std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
  if (es) {
    // ES fragment shaders have no default precision for floats and do not compile without one.
    source += fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                       : "precision highp float;\n";
  }
  source += body;
  return source;
}

namespace {

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the log terminated even when the driver reports a length of 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint build_program(std::string_view vertex, std::string_view fragment, bool es,
                     std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, with_version(vertex, es, false), error);
  if (!vs) {
    return 0;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, with_version(fragment, es, true), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program,
  // so this holds for the failed link below too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace wb::gpu
