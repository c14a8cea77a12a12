#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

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

  double frame_delta = 1;  ///< ticks of real time the current frame stands for
};

}  // namespace trastes
