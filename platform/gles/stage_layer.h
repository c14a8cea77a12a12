#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <optional>

#include "platform/display.h"
#include "platform/gles/gl_program.h"
#include "platform/gles/mesh.h"

namespace trastes {

/// The still part of a scene drawn once: its colour, premultiplied by how much of each pixel it
/// covers (transparent where nothing still was drawn), and its depth, one value a pixel. Each
/// picture starts from it over its own background colour, in place of a clear, so the moving
/// shapes drawn after it are hidden by the still ones in front of them as if drawn among them.
/// Needs the GL context current whenever it is made, used or destroyed.
class StageLayer {
 public:
  /// The frames a layer was drawn for: their size in pixels, their samples a pixel and the
  /// display they are shown on.
  struct Frames {
    int width = 0;
    int height = 0;
    int samples = 0;
    DisplaySize display;
    friend bool operator==(const Frames&, const Frames&) = default;
  };

  /// Each picture laid counts one draw call in `count`, which must outlive the layer.
  explicit StageLayer(DrawCallCount& count);
  ~StageLayer();
  StageLayer(const StageLayer&) = delete;
  StageLayer& operator=(const StageLayer&) = delete;

  /// Whether it holds a layer drawn for `frames`.
  bool holds(const Frames& frames) const { return drawn_for_ == frames; }
  /// Keeps the colour and depth of `framebuffer`, where the still shapes have just been drawn
  /// over a transparent clear, as the layer for `frames` (the scissor test must be off). Leaves
  /// the framebuffer bindings changed.
  void keep(GLuint framebuffer, const Frames& frames);
  /// Fills the bound framebuffer, in its viewport, with the layer over `background` and with
  /// the layer's depth. Leaves blending off, the depth test on and passing always, and its own
  /// program in use.
  void lay(glm::vec3 background) const;

 private:
  // Makes the storage at `width` × `height` unless it is of that size already.
  void allocate(int width, int height);

  DrawCallCount* count_;
  GlProgram program_;
  GLint background_;         // the uniform's location
  GLuint vertex_array_ = 0;  // of no attributes: the triangle is made in the vertex shader
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::optional<Frames> drawn_for_;
};

}  // namespace trastes
