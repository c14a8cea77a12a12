#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// Initialises the ad network with the initialisation unit when it is created.
class Control_Ini final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Control_Ini);
  static constexpr std::string_view kName = "Control_Ini";
  void on_create(Context& ctx) override;
};

/// Asks the ad network to load an interstitial when it is created.
class Cargar_Inter final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Cargar_Inter);
  static constexpr std::string_view kName = "Cargar_Inter";
  void on_create(Context& ctx) override;
};

/// Asks the ad network to show the interstitial when it is created.
class Crear_Inter final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Crear_Inter);
  static constexpr std::string_view kName = "Crear_Inter";
  void on_create(Context& ctx) override;
};

/// Adds the banner along the top of the display and keeps it centred there every frame.
class Agregar_Banner final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Agregar_Banner);
  static constexpr std::string_view kName = "Agregar_Banner";
  static constexpr int kBannerSize = 1;  ///< the network's code for its standard banner

  void on_create(Context& ctx) override;
  void on_step(Context& ctx) override;

  double posx = 0;  ///< x of the banner's left edge, display pixels
};

}  // namespace trastes
