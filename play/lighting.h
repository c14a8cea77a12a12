#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// A light object: when it draws, it moves the scene's one point light to its own position.
class luz final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::luz);
  static constexpr std::string_view kName = "luz";
  void on_create(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// The colour background: its hue rises every frame and jumps at every hit.
class Fondo_Colores final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Fondo_Colores);
  static constexpr std::string_view kName = "Fondo_Colores";
  void on_create(Context& ctx) override;
  void on_step(Context& ctx) override;

  static constexpr double kSaturation = 255;  ///< of the background colour, 0 to 255
  static constexpr double kValue = 200;       ///< of the background colour, 0 to 255
};

}  // namespace trastes
