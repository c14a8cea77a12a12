#pragma once

#include <string>
#include <string_view>

#include "common/image_object.h"
#include "common/object_type.h"
#include "game/ajustes_switch.h"
#include "game/drawn_button.h"

namespace trastes {

/// The first menu's small button to the settings screen, once per touch.
class BotonAjustes final : public ImageObject {
 public:
  static constexpr TypeId kType = type_id(ObjectType::BotonAjustes);
  static constexpr std::string_view kName = "BotonAjustes";
  BotonAjustes() : ImageObject(kSettingsImage) {}
  void on_press(Context& ctx) override;
};

/// Steps of the offset's − and + buttons, in ms.
inline constexpr int kDesfaseStepMs = 5;

/// Makes the player's offset 5 ms smaller, once per touch, down to its least.
class MenosDesfase final : public DrawnButton {
 public:
  static constexpr TypeId kType = type_id(ObjectType::MenosDesfase);
  static constexpr std::string_view kName = "MenosDesfase";
  MenosDesfase() : DrawnButton(100, 100) {}
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// Makes the player's offset 5 ms larger, once per touch, up to its most.
class MasDesfase final : public DrawnButton {
 public:
  static constexpr TypeId kType = type_id(ObjectType::MasDesfase);
  static constexpr std::string_view kName = "MasDesfase";
  MasDesfase() : DrawnButton(100, 100) {}
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// Shows the player's offset, "Desfase" above its value in ms.
class Desfase final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Desfase);
  static constexpr std::string_view kName = "Desfase";
  void on_draw(Context& ctx) override;
};

/// Starts the calibration, once per touch. The settings' controls stand aside while it runs.
class Calibrar final : public DrawnButton {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Calibrar);
  static constexpr std::string_view kName = "Calibrar";
  Calibrar() : DrawnButton(320, 100) {}
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// The "Reducir destellos" switch: each touch turns the gentler background on or off.
class ReducirDestellos final : public AjustesSwitch {
 public:
  static constexpr TypeId kType = type_id(ObjectType::ReducirDestellos);
  static constexpr std::string_view kName = "ReducirDestellos";
  ReducirDestellos();
};

/// The "Fluido" switch: each touch turns on or off the pictures drawn at the display's rate
/// between game frames.
class Fluido final : public AjustesSwitch {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Fluido);
  static constexpr std::string_view kName = "Fluido";
  Fluido();
};

/// An offset as the settings screen writes it: "+15 ms", "0 ms", "-40 ms".
std::string desfase_text(int desfase_ms);

}  // namespace trastes
