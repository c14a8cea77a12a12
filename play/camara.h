#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"
#include "platform/projection.h"

namespace trastes {

/// The game screen's camera. It turns the real time of each frame into ticks for the notes and
/// looks down the neck from behind and above the hit line.
class Camara final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Camara);
  static constexpr std::string_view kName = "Camara";

  void on_create(Context& ctx) override;
  void on_begin_step(Context& ctx) override;
  void on_draw(Context& ctx) override;
  /// Where the camera stands and looks: the frames draw through it and touches are cast
  /// through it.
  CameraView view() const { return {{x, y, 550}, {240, 290, 0}, {0, 0, 1}}; }

  double frame_delta = 1;  ///< ticks of real time the current frame stands for
};

}  // namespace trastes
