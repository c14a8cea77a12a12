#pragma once

#include <GLES3/gl3.h>

#include <string_view>

namespace trastes {

/// A linked GLSL ES 3.00 program; it owns the GL object.
class GlProgram {
 public:
  /// Compiles and links the two stages; throws std::runtime_error with the compiler's log.
  GlProgram(std::string_view vertex_source, std::string_view fragment_source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// The GL name of the program.
  GLuint id() const { return id_; }
  /// The location of a uniform (-1 when the compiler removed it).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace trastes
