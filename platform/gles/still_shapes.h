#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/draw_list.h"
#include "platform/gles/shape_shader.h"
#include "platform/projection.h"

namespace trastes {

/// A shape as the renderer draws it: the shape, with the colour, alpha, alpha test and glide it
/// is drawn with, and the rest of the state it is drawn in. Two equal ones cover the same pixels
/// in the same way on the same display.
struct DrawnShape {
  DrawCommand shape;            ///< a box, a cylinder or a floor
  glm::mat4 transform{1.0f};    ///< the transform in force
  bool through_camera = false;  ///< seen through `camera`, else straight on as the plane
  CameraView camera{};          ///< where seen through it
  bool smooth = true;           ///< smooth shading, else flat
  bool lit = false;             ///< lit by `lights`
  ShaderLights lights{};        ///< where lit
  friend bool operator==(const DrawnShape&, const DrawnShape&) = default;

  /// Whether its object slides between frames.
  bool moves() const { return !(shape.glide == GlideRate{}); }
};

/// Whether `list` draws a scene wholly in depth: at least one shape, and each a box, a cylinder
/// or a floor drawn in 3D. There the depth test decides what hides what, nearly whatever the
/// order, so the shapes that stand still can be drawn apart from those that move. Only where a
/// moving shape is drawn before a still one that lies in front of it and lets it show through
/// (alpha below 1, or a texture's soft edge) does it show less; the one such shape of the game
/// screen, the backdrop, is its farthest.
bool drawn_in_depth(const DrawList& list);

/// Which shapes of a scene drawn again and again stand still: those drawn the same in every list
/// since the scene began, none of them moving between frames. A shape that changes once (a
/// target pressed, a progress bar grown) is left out from then on, so the layer they are drawn
/// into is drawn again only as often as a shape first changes.
class StillShapes {
 public:
  /// What to do with the layer of the still shapes for a list.
  enum class Use {
    kNone,    ///< nothing is known to stand still: draw the list whole
    kKeep,    ///< draw what moves over the layer as it was last drawn
    kRedraw,  ///< draw the layer again first: its shapes have changed
  };

  /// Takes the next list's shapes in drawing order; `still[k]` says whether shape k belongs to
  /// the layer.
  Use take(const std::vector<DrawnShape>& shapes, std::vector<char>& still);
  /// The next list begins a scene.
  void forget() { kept_.clear(); }

 private:
  std::vector<DrawnShape> kept_;  // the layer's shapes, in drawing order
  bool new_ = false;              // kept_ has not been drawn yet
};

}  // namespace trastes
