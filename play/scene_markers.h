#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The remover below the hit line. Its footprint is wide and reaches far down, so every note
/// meets it after leaving its target, however long a frame it jumps in.
class Eliminar final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Eliminar);
  static constexpr std::string_view kName = "Eliminar";
  Eliminar() { footprint = Footprint{-480, -12, 480, 1e9}; }
};

/// Makes a double tap reach the game screen as two ordinary touches.
class mouse final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::mouse);
  static constexpr std::string_view kName = "mouse";
  void on_create(Context& ctx) override;
};

}  // namespace trastes
