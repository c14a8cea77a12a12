#include "platform/gles/shape_shader.h"

#include <string>

namespace trastes {
namespace {

// The attribute locations are those of Vertex (mesh.h). SHADING is defined in front of both stages
// as `smooth` or `flat`.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec2 u_uv_scale;
uniform vec4 u_colour;
uniform bool u_lighting;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec4 u_light_position_range[MAX_LIGHTS];
uniform vec3 u_light_colour[MAX_LIGHTS];

SHADING out vec4 v_colour;
out vec2 v_uv;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
  v_uv = a_uv * u_uv_scale;
  vec3 rgb = u_colour.rgb;
  if (u_lighting) {
    vec3 n = u_normal_matrix * a_normal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, 1.0);
    vec3 light = u_ambient;
    for (int i = 0; i < u_light_count; ++i) {
      vec3 to_light = u_light_position_range[i].xyz - world.xyz;
      float d = length(to_light);
      float attenuation = clamp(1.0 - d / u_light_position_range[i].w, 0.0, 1.0);
      float facing = d > 0.0 ? max(dot(n, to_light / d), 0.0) : 1.0;
      light += u_light_colour[i] * facing * attenuation;
    }
    rgb = min(rgb * light, vec3(1.0));
  }
  v_colour = vec4(rgb, u_colour.a);
}
)";

constexpr const char* kFragmentBody = R"(
precision highp float;

uniform sampler2D u_texture;
uniform bool u_alpha_test;

SHADING in vec4 v_colour;
in vec2 v_uv;
out vec4 frag_colour;

void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_alpha_test && texel.a < 0.5) discard;
  frag_colour = v_colour * texel;
}
)";

std::string source(bool smooth, const char* body) {
  return std::string("#version 300 es\n#define SHADING ") + (smooth ? "smooth" : "flat") +
         "\n#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n" + body;
}

}  // namespace

ShapeShader::ShapeShader(bool smooth)
    : program(source(smooth, kVertexBody), source(smooth, kFragmentBody)),
      view_projection(program.uniform("u_view_projection")),
      model(program.uniform("u_model")),
      normal_matrix(program.uniform("u_normal_matrix")),
      uv_scale(program.uniform("u_uv_scale")),
      colour(program.uniform("u_colour")),
      lighting(program.uniform("u_lighting")),
      ambient(program.uniform("u_ambient")),
      light_count(program.uniform("u_light_count")),
      light_position_range(program.uniform("u_light_position_range")),
      light_colour(program.uniform("u_light_colour")),
      alpha_test(program.uniform("u_alpha_test")) {
  glUseProgram(program.id());
  glUniform1i(program.uniform("u_texture"), 0);
}

}  // namespace trastes
