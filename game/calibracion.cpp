/*
 * Measures the player's sound delay from taps on a click track and offers a new offset to save.
 * Calibracion runs the round: listen() starts it, each begin step advances the heard time, each
 * press stores a residual, and finish() either starts another round or shows the result with two
 * buttons. Whether result_ is set separates the two phases, and the handlers branch on it. The
 * buttons finish through end_calibration(), which removes all three kinds of object and so makes
 * calibrating() false for the other controls.
 */
#include "game/calibracion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/click_track.h"
#include "engine/context.h"
#include "engine/frame_rate.h"
#include "engine/runtime.h"
#include "game/ajustes_controls.h"
#include "platform/audio.h"
#include "platform/projection.h"
#include "platform/renderer.h"
#include "store/ajustes_store.h"

namespace trastes {
namespace {

constexpr int kClickPriority = 10;
// A tap counts for the beat it follows by up to 400 ms or precedes by up to 200 ms: players
// mostly tap late, the more so the more their sound is delayed.
constexpr std::int64_t kEarlyUs = 200'000;
// How long the pulse stays lit after each beat.
constexpr std::int64_t kPulseUs = 150'000;

// Sorts its own copy, so the caller's order is kept. An even count averages the middle two: 16
// values use indices 7 and 8. The list must not be empty, which both calls below make sure of
// first.
double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void end_calibration(Context& ctx) {
  ctx.audio.stop_all();
  ctx.rt.set_frame_rate(kScreenFrameRate);
  ctx.rt.remove_all(Calibracion::kType);
  ctx.rt.remove_all(AceptarCalibracion::kType);
  ctx.rt.remove_all(CancelarCalibracion::kType);
}

void text(Context& ctx, double x, double y, std::string_view line) {
  ctx.draw.set_colour(kWhite);
  ctx.draw.set_font("font0");
  ctx.draw.draw_text(x, y, line);
}

}  // namespace

// The median is taken twice: the first, hardly moved by a few wild taps, decides which to drop,
// and the second is taken from those kept. With current_ms 50 and a final median of 32.4, the sum
// 82.4 rounds to 82 before the clamp.
CalibrationResult calibration_result(std::vector<double> residuals_ms, int current_ms) {
  CalibrationResult r;
  if (residuals_ms.empty()) return r;
  const double first = median_of(residuals_ms);
  std::erase_if(residuals_ms, [first](double v) { return std::abs(v - first) > kRejectMs; });
  r.kept = static_cast<int>(residuals_ms.size());
  if (r.kept < kLeastKept) return r;
  const double median = median_of(residuals_ms);
  double mean = 0, squares = 0;
  for (const double v : residuals_ms) mean += v / r.kept;
  for (const double v : residuals_ms) squares += (v - mean) * (v - mean);
  // Dividing by kept - 1 cannot divide by zero, since at least kLeastKept taps remain here.
  r.spread_ms = static_cast<int>(std::lround(std::sqrt(squares / (r.kept - 1))));
  r.proposed_ms = std::clamp(static_cast<int>(std::lround(current_ms + median)),
                             Ajustes::kMinDesfaseMs, Ajustes::kMaxDesfaseMs);
  return r;
}

bool calibrating(const Context& ctx) {
  for (const Object* o : ctx.rt.instances(Calibracion::kType)) {
    // An object already marked removed does not count, even while the runtime still lists it.
    if (!o->removed()) return true;
  }
  return false;
}

void Calibracion::on_create(Context& ctx) {
  // Taps count anywhere on the screen.
  footprint = Footprint{0, 0, kPlaneWidth, kPlaneHeight};
  listen(ctx);
}

// The count and the track restart together, because residuals are measured from heard_us_ = 0. The
// sound is stopped first, as a round ended by its last tap may still have the track playing.
void Calibracion::listen(Context& ctx) {
  heard_us_ = 0;
  residuals_ms_.clear();
  ctx.audio.stop_all();
  ctx.audio.play(kClickSound, kClickPriority);
  ctx.rt.set_frame_rate(kCalibrationFps);
}

void Calibracion::on_begin_step(Context& ctx) {
  if (result_) return;
  // The frame clock follows the click as it is heard: the frames since it started are where it
  // stands for the ear.
  heard_us_ += ctx.rt.frame_elapsed_us();
  // When the track runs out before kClickTaps taps came, the round is judged on those there are.
  if (!ctx.audio.is_playing(kClickSound)) finish(ctx);
}

void Calibracion::on_press(Context& ctx) {
  if (result_) return;
  // The touch came at some moment of the frame before: half a frame earlier on average.
  const std::int64_t tap_us = heard_us_ - ctx.rt.frame_elapsed_us() / 2;
  // Adding kEarlyUs opens each beat's window 200 ms before it. A tap 150 ms before beat 5 lands 50
  // ms into that window and counts as 150 ms early; one 250 ms before still belongs to beat 4.
  const std::int64_t beat = (tap_us - kClickFirstBeatUs + kEarlyUs) / kClickBeatUs;
  // Integer division rounds toward zero, so a tap shortly before the first window would also give
  // beat 0; the sign is tested apart for that reason.
  if (tap_us - kClickFirstBeatUs + kEarlyUs < 0 || beat < kClickLeadInBeats) return;
  residuals_ms_.push_back(static_cast<double>(tap_us - click_beat_us(static_cast<int>(beat))) /
                          1000.0);
  if (static_cast<int>(residuals_ms_.size()) == kClickTaps) finish(ctx);
}

void Calibracion::finish(Context& ctx) {
  const CalibrationResult r = calibration_result(residuals_ms_, ctx.ajustes.ajustes().desfase_ms);
  if (!r.proposed_ms) {
    again_ = true;
    listen(ctx);
    return;
  }
  // Set only with a proposed_ms inside, which is why on_draw() and "Aceptar" read it unchecked.
  result_ = r;
  ctx.audio.stop_all();
  ctx.rt.set_frame_rate(kScreenFrameRate);
  ctx.rt.create<AceptarCalibracion>(240, 520);
  ctx.rt.create<CancelarCalibracion>(240, 640);
}

void Calibracion::on_draw(Context& ctx) {
  if (result_) {
    text(ctx, 130, 150, "Desfase");
    const std::string value = desfase_text(*result_->proposed_ms);
    // Centres the text on x = 240, counting 15 units of half width for each character: five
    // characters start at 165.
    text(ctx, 240 - 15 * static_cast<double>(value.size()), 230, value);
    text(ctx, 40, 330, "Margen " + std::to_string(result_->spread_ms) + " ms");
    return;
  }
  text(ctx, 120, 110, "Toca con");
  text(ctx, 150, 170, "el clic");
  // The pulse: lit on each beat as it is heard, fading out.
  const std::int64_t since_first = heard_us_ - kClickFirstBeatUs;
  // Before the first beat the full pulse length stands in, which leaves the square dark.
  const std::int64_t since_beat = since_first < 0 ? kPulseUs : since_first % kClickBeatUs;
  Renderer& d = ctx.draw;
  if (since_beat < kPulseUs) {
    d.set_colour({255, 150, 30});
    // Falls in a straight line: 50 ms after the beat the alpha is about 0.67. It goes back to 1
    // afterwards so that the rim and text are opaque.
    d.set_alpha(1.0 - static_cast<double>(since_beat) / kPulseUs);
    d.draw_rectangle(160, 330, 320, 490, false);
    d.set_alpha(1);
  }
  d.set_colour(kWhite);
  d.draw_rectangle(160, 330, 320, 490, true);
  text(ctx, 180, 520, std::to_string(residuals_ms_.size()) + "/" + std::to_string(kClickTaps));
  if (again_) text(ctx, 130, 600, "Otra vez");
}

void Calibracion::on_screen_end(Context& ctx) { ctx.audio.stop_all(); }

void AceptarCalibracion::on_press(Context& ctx) {
  // The result lives in the Calibracion object, so it is saved before end_calibration() removes
  // that object.
  for (const Object* o : ctx.rt.instances(Calibracion::kType)) {
    const auto& result = static_cast<const Calibracion*>(o)->result();
    if (!o->removed() && result) ctx.ajustes.set_desfase_ms(*result->proposed_ms);
  }
  end_calibration(ctx);
}

void AceptarCalibracion::on_draw(Context& ctx) {
  draw_box(ctx, true);
  draw_label(ctx, 55, 18, "Aceptar");
}

void CancelarCalibracion::on_press(Context& ctx) { end_calibration(ctx); }

void CancelarCalibracion::on_draw(Context& ctx) {
  draw_box(ctx);
  draw_label(ctx, 45, 18, "Cancelar");
}

}  // namespace trastes
