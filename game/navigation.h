#pragma once

#include <string_view>

#include "common/image_object.h"
#include "common/object_type.h"

namespace trastes {

/// Goes to the next screen in the screen order, in every frame a touch holds it.
class FlechaDerecha final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::FlechaDerecha);
  static constexpr std::string_view kName = "FlechaDerecha";
  FlechaDerecha() : ImageObject(kArrowImage) {}
  void on_held(Context& ctx) override;
};

/// Goes to the previous screen in the screen order; its image (and so its footprint) is the
/// right arrow's, mirrored about its origin.
class FlechaIzquierda final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::FlechaIzquierda);
  static constexpr std::string_view kName = "FlechaIzquierda";
  FlechaIzquierda() : ImageObject(kArrowImage) {}
  void on_create(Context& ctx) override;
  void on_held(Context& ctx) override;
};

/// Goes back to the first menu, once per touch.
class Menu final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Menu);
  static constexpr std::string_view kName = "Menu";
  Menu() : ImageObject(kMenuImage) {}
  void on_press(Context& ctx) override;
};

/// Ends the game while a touch holds it.
class Cerrar final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Cerrar);
  static constexpr std::string_view kName = "Cerrar";
  Cerrar() : ImageObject(kCloseImage) {}
  void on_held(Context& ctx) override;
};

/// Plays the selected song again, from its start, while a touch holds it.
class recargar final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::recargar);
  static constexpr std::string_view kName = "recargar";
  recargar() : ImageObject(kRetryImage) {}
  void on_held(Context& ctx) override;
};

}  // namespace trastes
