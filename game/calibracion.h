#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "common/object_type.h"
#include "game/drawn_button.h"

namespace trastes {

/// What a calibration's taps come to.
struct CalibrationResult {
  std::optional<int> proposed_ms;  ///< the new offset; none when too few taps agree: ask again
  int spread_ms = 0;               ///< the standard deviation of the taps kept
  int kept = 0;                    ///< taps within kRejectMs of the median
};

/// Taps further than this from the median are slips, not the player's delay.
inline constexpr double kRejectMs = 150;
/// Taps that must remain for a result.
inline constexpr int kLeastKept = 10;
/// The calibration's frame rate: a tap is known to within half a frame, 4 ms.
inline constexpr int kCalibrationFps = 120;

/// The offset that `residuals_ms` (each tap's time less its heard beat's, on a clock that took
/// `current_ms` off already) propose: `current_ms` plus their median, once the taps further than
/// kRejectMs from the median are left out; none when fewer than kLeastKept remain.
CalibrationResult calibration_result(std::vector<double> residuals_ms, int current_ms);

/// The calibration, a mode of the settings screen: it plays the click track with a pulse drawn on
/// each beat and takes the player's taps anywhere on the screen, 16 after 4 beats of lead-in, then
/// shows the offset they propose and its spread, kept only by "Aceptar".
class Calibracion final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Calibracion);
  static constexpr std::string_view kName = "Calibracion";
  void on_create(Context& ctx) override;
  void on_begin_step(Context& ctx) override;
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
  void on_screen_end(Context& ctx) override;

  /// The result shown, once the taps are in.
  const std::optional<CalibrationResult>& result() const { return result_; }

 private:
  void listen(Context& ctx);
  void finish(Context& ctx);

  std::int64_t heard_us_ = 0;  // where the click track stands for the player's ear
  std::vector<double> residuals_ms_;
  bool again_ = false;  // the last taps did not agree: the player is asked again
  std::optional<CalibrationResult> result_;
};

/// Keeps the calibration's result as the offset and ends the calibration.
class AceptarCalibracion final : public DrawnButton {
 public:
  static constexpr TypeId kType = type_id(ObjectType::AceptarCalibracion);
  static constexpr std::string_view kName = "AceptarCalibracion";
  AceptarCalibracion() : DrawnButton(320, 100) {}
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// Ends the calibration, the offset as it was.
class CancelarCalibracion final : public DrawnButton {
 public:
  static constexpr TypeId kType = type_id(ObjectType::CancelarCalibracion);
  static constexpr std::string_view kName = "CancelarCalibracion";
  CancelarCalibracion() : DrawnButton(320, 100) {}
  void on_press(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// Whether the settings screen is calibrating: its other controls stand aside meanwhile.
bool calibrating(const Context& ctx);

}  // namespace trastes
