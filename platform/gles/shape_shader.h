#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <glm/glm.hpp>

#include "platform/gles/gl_program.h"
#include "platform/renderer.h"

namespace trastes {

/// The lights a lit shape is drawn in, as the shader takes them: the ambient colour and each point
/// light that is on, in the order of their numbers.
struct ShaderLights {
  glm::vec3 ambient{0.0f};
  int count = 0;
  std::array<glm::vec4, kMaxLights> position_range{};  ///< position, and range in w
  std::array<glm::vec3, kMaxLights> colour{};
  friend bool operator==(const ShaderLights&, const ShaderLights&) = default;
};

/// The one shader every draw goes through: a texture times the drawing colour, lit by the ambient
/// colour and point lights when lighting is on (per pixel with smooth shading, per face with
/// flat), with the alpha test.
struct ShapeShader {
  /// Builds the shader with colours interpolated across faces (`smooth`) or flat per face.
  explicit ShapeShader(bool smooth);

  GlProgram program;
  // The locations of its uniforms.
  GLint view_projection;
  GLint model;
  GLint normal_matrix;
  GLint uv_scale;
  GLint colour;
  GLint lighting;
  GLint ambient;
  GLint light_count;
  GLint light_position_range;
  GLint light_colour;
  GLint eye;
  GLint alpha_test;
  /// What was last sent to this program, so that unchanged values are not sent again (every GL
  /// call costs, most of all in a browser).
  struct Sent {
    unsigned lights_version = 0;  ///< see GlesRenderer
    glm::mat4 view_projection{0.0f};
    glm::vec4 colour{-1.0f};
    glm::vec2 uv_scale{0.0f};
    glm::vec4 eye{0.0f};
    int lighting = -1;
    int alpha_test = -1;
  } sent;
};

}  // namespace trastes
