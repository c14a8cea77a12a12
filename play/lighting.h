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

/// The colour background: its hue rises every frame and jumps at every hit. With "Reducir
/// destellos" on, the colour the screen is cleared to glides to each new hue over a third of a
/// second instead of jumping (flashes of a dense song are a hazard to photosensitive players);
/// `hue` itself moves as ever.
class Fondo_Colores final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Fondo_Colores);
  static constexpr std::string_view kName = "Fondo_Colores";
  void on_create(Context& ctx) override;
  void on_step(Context& ctx) override;

  static constexpr double kSaturation = 255;  ///< of the background colour, 0 to 255
  static constexpr double kValue = 200;       ///< of the background colour, 0 to 255
  static constexpr double kGlideS = 1.0 / 3;  ///< how long the gentler colour takes to a new hue

 private:
  /// The hue shown with the gentler background after a frame of `elapsed_s`.
  double glided_hue(double hue, double elapsed_s);

  double shown_hue_ = 1;     // the colour's hue, 0 to 255 round the circle
  double last_hue_ = 1;      // `hue` after the last step: a hit since then changed it
  double glide_left_s_ = 0;  // how long the glide to the new hue has still to run
};

}  // namespace trastes
