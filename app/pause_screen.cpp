#include "app/pause_screen.h"

#include <algorithm>
#include <utility>

namespace trastes {
namespace {

// Density-independent pixels: the corner button, its margin, and the banner it stays under.
constexpr double kButtonDp = 44;
constexpr double kMarginDp = 12;
constexpr double kBannerDp = 50;

}  // namespace

PauseScreen::Layout PauseScreen::layout(DisplaySize size, double density) {
  const double w = size.width_px, h = size.height_px;
  Layout l;
  // Top right, where the neck has narrowed far from the lanes' targets, below the banner's band.
  const double side = kButtonDp * density, margin = kMarginDp * density;
  l.pause_button = {w - margin - side, kBannerDp * density + margin, side, side};
  // The rest on the 540-wide column the game screen fits on the display.
  const double unit = std::min(w, h * 540 / 972) / 540;
  const double width = 300 * unit, height = 84 * unit;
  l.title = {(w - width) / 2, h * 0.34, width, 90 * unit};
  l.play_on = {(w - width) / 2, h * 0.48, width, height};
  l.leave = {(w - width) / 2, h * 0.48 + height + 28 * unit, width, height};
  return l;
}

InputFrame PauseScreen::take(InputFrame input, bool pause_key, DisplaySize size,
                             bool button_shown) {
  const Layout l = layout(size, density_);
  InputFrame out;
  out.back_key = std::exchange(back_pending_, false);
  const auto play_on = [&](bool leave) {
    paused_ = false;
    back_pending_ = leave;
  };
  if (paused_ && input.back_key) {
    play_on(true);
  } else {
    out.back_key = out.back_key || input.back_key;
  }
  if (pause_key) {
    if (paused_) {
      play_on(false);
    } else {
      paused_ = true;
    }
  }
  for (const TouchChange& t : input.touches) {
    const auto device = static_cast<std::size_t>(t.device);
    const bool own = device < taken_.size() && taken_[device];
    if (own) {
      if (t.kind == TouchChange::Kind::kUp) taken_.reset(device);
      continue;
    }
    const bool down_on_display =
        t.kind == TouchChange::Kind::kDown && t.space == TouchSpace::kDisplayPixels;
    if (paused_) {
      // Every touch while paused is the pause's: only its two buttons answer.
      if (down_on_display && l.play_on.contains(t.x, t.y)) play_on(false);
      if (down_on_display && l.leave.contains(t.x, t.y)) play_on(true);
      if (t.kind == TouchChange::Kind::kDown && device < taken_.size()) taken_.set(device);
      continue;
    }
    if (button_shown && down_on_display && l.pause_button.contains(t.x, t.y)) {
      paused_ = true;
      if (device < taken_.size()) taken_.set(device);
      continue;
    }
    out.touches.push_back(t);
  }
  return out;
}

}  // namespace trastes
