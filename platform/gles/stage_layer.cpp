#include "platform/gles/stage_layer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gles/render_target.h"

namespace trastes {
namespace {

// The layer's textures stay bound to units of their own: the shapes draw with unit 0.
constexpr GLint kColourUnit = 1;
constexpr GLint kDepthUnit = 2;

// One triangle over the whole framebuffer, from its three vertex numbers alone.
constexpr const char* kVertexSource = R"(#version 300 es
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4), float((gl_VertexID & 2) * 2)) - 1.0;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The layer's pixel over the background, as blending would have drawn the still shapes over it,
// at the depth they left.
constexpr const char* kFragmentSource = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_colour;
uniform highp sampler2D u_depth;
uniform vec3 u_background;
out vec4 frag_colour;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  vec4 still = texelFetch(u_colour, pixel, 0);
  frag_colour = vec4(still.rgb + u_background * (1.0 - still.a), 1.0);
  gl_FragDepth = texelFetch(u_depth, pixel, 0).r;
}
)";

void bind_on(GLint unit, GLuint texture) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

// A texture read pixel by pixel, never filtered.
void make_unfiltered(GLint unit, GLuint texture) {
  bind_on(unit, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

StageLayer::StageLayer(DrawCallCount& count)
    : count_(&count),
      program_(kVertexSource, kFragmentSource),
      background_(program_.uniform("u_background")) {
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("u_colour"), kColourUnit);
  glUniform1i(program_.uniform("u_depth"), kDepthUnit);
  glGenVertexArrays(1, &vertex_array_);
  glGenFramebuffers(1, &framebuffer_);
  glGenTextures(1, &colour_);
  glGenTextures(1, &depth_);
  make_unfiltered(kColourUnit, colour_);
  make_unfiltered(kDepthUnit, depth_);
  glActiveTexture(GL_TEXTURE0);
}

StageLayer::~StageLayer() {
  glDeleteTextures(1, &depth_);
  glDeleteTextures(1, &colour_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteVertexArrays(1, &vertex_array_);
}

void StageLayer::allocate(int width, int height) {
  if (width == width_ && height == height_) return;
  // The formats of the frames' own buffers, as a copy between framebuffers needs.
  bind_on(kColourUnit, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  bind_on(kDepthUnit, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  check_framebuffer_complete(width, height);
  width_ = width;
  height_ = height;
}

void StageLayer::keep(GLuint framebuffer, const Frames& frames) {
  allocate(frames.width, frames.height);
  // From a multisampled framebuffer the copy averages the colour's samples and takes one of
  // each pixel's depths.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  drawn_for_ = frames;
}

void StageLayer::lay(glm::vec3 background) const {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glUseProgram(program_.id());
  glUniform3fv(background_, 1, glm::value_ptr(background));
  glBindVertexArray(vertex_array_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++count_->calls;
}

}  // namespace trastes
