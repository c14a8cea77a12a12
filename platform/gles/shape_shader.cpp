#include "platform/gles/shape_shader.h"

#include <string>

namespace trastes {
namespace {

// The lighting shared by both stages. Smooth shading lights every pixel (PER_PIXEL), flat
// shading lights each face once, at its provoking vertex.
//
// The light model: the ambient colour plus, for each point light, a diffuse term and a white
// Blinn-Phong highlight, both scaled by the light's falloff; and a rim of light at grazing
// angles, where glossy surfaces reflect the stage around them. The falloff makes a pool: full
// strength under the light, half of it a fortieth of the range away, and nothing at the range.
constexpr const char* kLighting = R"(
precision highp float;
precision highp int;

uniform bool u_lighting;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec4 u_light_position_range[MAX_LIGHTS];
uniform vec3 u_light_colour[MAX_LIGHTS];
// Where the viewer stands (w = 1), or the direction towards a viewer infinitely far (w = 0).
uniform vec4 u_eye;

const float kPoolFraction = 1.0 / 40.0;
const float kPoolGain = 1.15;
const float kHighlight = 0.9;
const float kRim = 0.6;

// The powers by multiplication: on a rasteriser on the CPU, pow() costs a logarithm and an
// exponential a pixel and a light.
float fourth(float x) {
  float x2 = x * x;
  return x2 * x2;
}
float shininess(float x) {
  float x16 = fourth(fourth(x));
  return x16 * x16 * x16;
}

float falloff(float d, float range) {
  float reach = clamp(1.0 - fourth(d / range), 0.0, 1.0);
  float pool = d / (range * kPoolFraction);
  return kPoolGain * reach * reach / (1.0 + pool * pool);
}

vec3 lit(vec3 surface, vec3 world, vec3 normal) {
  float len = length(normal);
  vec3 n = len > 0.0 ? normal / len : vec3(0.0, 0.0, 1.0);
  vec3 to_eye = u_eye.w > 0.5 ? normalize(u_eye.xyz - world) : u_eye.xyz;
  vec3 diffuse = vec3(0.0);
  vec3 highlight = vec3(0.0);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 to_light = u_light_position_range[i].xyz - world;
    float d = length(to_light);
    vec3 l = d > 0.0 ? to_light / d : n;
    float strength = falloff(d, u_light_position_range[i].w);
    float facing = max(dot(n, l), 0.0);
    diffuse += u_light_colour[i] * facing * strength;
    if (facing > 0.0) {
      float gloss = shininess(max(dot(n, normalize(l + to_eye)), 0.0));
      // The highlight fades more slowly than the light, so that far notes keep their glint.
      highlight += u_light_colour[i] * gloss * sqrt(strength) * kHighlight;
    }
  }
  vec3 light = u_ambient + diffuse;
  float grazing = 1.0 - max(dot(n, to_eye), 0.0);
  vec3 rim = (surface + vec3(0.35)) * light * (kRim * grazing * grazing * grazing);
  return min(surface * light + highlight + rim, vec3(1.0));
}
)";

// The attribute locations are those of Vertex (mesh.h). SHADING is `smooth` or `flat`.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec2 u_uv_scale;
uniform vec4 u_colour;

SHADING out vec4 v_colour;
out vec2 v_uv;
out vec3 v_world;
out vec3 v_normal;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  gl_Position = u_view_projection * world;
  v_uv = a_uv * u_uv_scale;
  v_world = world.xyz;
  // Unit length before it is interpolated: the normal matrix stretches normals unequally (a
  // note's cap normal six times its rim's), and the longer would outweigh the shorter.
  vec3 normal = u_normal_matrix * a_normal;
  v_normal = dot(normal, normal) > 0.0 ? normalize(normal) : vec3(0.0, 0.0, 1.0);
  v_colour = u_colour;
#ifndef PER_PIXEL
  if (u_lighting) v_colour.rgb = lit(u_colour.rgb, v_world, v_normal);
#endif
}
)";

constexpr const char* kFragmentBody = R"(
uniform sampler2D u_texture;
uniform bool u_alpha_test;

SHADING in vec4 v_colour;
in vec2 v_uv;
in vec3 v_world;
in vec3 v_normal;
out vec4 frag_colour;

void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_alpha_test && texel.a < 0.5) discard;
  frag_colour = v_colour * texel;
#ifdef PER_PIXEL
  if (u_lighting) frag_colour.rgb = lit(frag_colour.rgb, v_world, v_normal);
#endif
}
)";

std::string source(bool smooth, const char* body) {
  return std::string("#version 300 es\n#define SHADING ") + (smooth ? "smooth" : "flat") +
         (smooth ? "\n#define PER_PIXEL" : "") + "\n#define MAX_LIGHTS " +
         std::to_string(kMaxLights) + "\n" + kLighting + body;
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
      eye(program.uniform("u_eye")),
      alpha_test(program.uniform("u_alpha_test")) {
  glUseProgram(program.id());
  glUniform1i(program.uniform("u_texture"), 0);
}

}  // namespace trastes
