#include "platform/house_ads/house_ads.h"

#include "platform/gles/gles_renderer.h"
#include "platform/projection.h"

namespace trastes {
namespace {

constexpr Rgb kNight{18, 12, 40};
constexpr Rgb kNeon{255, 60, 200};
constexpr Rgb kGold{255, 210, 60};

// Where a touch is on the display; scripted touches are given in the plane of a flat screen.
std::pair<double, double> display_point(const TouchChange& t, DisplaySize display) {
  if (t.space == TouchSpace::kDisplayPixels) return {t.x, t.y};
  const auto [x, y] = flat_plane_to_display(t.x, t.y, display);
  return {x, y};
}

}  // namespace

void HouseAds::show_interstitial() {
  if (!loaded_) return;
  loaded_ = false;
  showing_ = true;
}

void HouseAds::add_banner(std::string_view, int, double x, double y) { banner_ = {x, y}; }

void HouseAds::move_banner(double x, double y) {
  if (banner_) banner_ = {x, y};
}

HouseAds::Rect HouseAds::banner_rect() const {
  return {banner_->first, banner_->second, kBannerWidth * density_, kBannerHeight * density_};
}

HouseAds::Rect HouseAds::close_rect(DisplaySize display) const {
  // In the top-right corner of the game's column, where a thumb finds it whatever the shape of
  // the display, and below the banner when the banner would cover it.
  const Viewport column = letterbox(display);
  const double size = kCloseSize * density_;
  const double margin = kCloseMargin * density_;
  Rect close{column.x + column.width - margin - size, column.y + margin, size, size};
  if (banner_) {
    const Rect b = banner_rect();
    const bool across = close.x < b.x + b.width && b.x < close.x + close.width;
    if (across && close.y < b.y + b.height) close.y = b.y + b.height + margin;
  }
  return close;
}

InputFrame HouseAds::take_touches(InputFrame input, DisplaySize display) {
  InputFrame game;
  // As on a phone, the back key closes a showing interstitial and does nothing else.
  if (input.back_key && showing_) {
    showing_ = false;
    input.back_key = false;
  }
  game.back_key = input.back_key;
  for (const TouchChange& t : input.touches) {
    const auto device = static_cast<std::size_t>(t.device);
    if (device >= taken_.size()) continue;
    if (t.kind == TouchChange::Kind::kDown) {
      const auto [x, y] = display_point(t, display);
      if (showing_) {
        taken_[device] = true;
        if (close_rect(display).holds(x, y)) showing_ = false;
        continue;
      }
      // A lane key is no finger on the glass: the banner never takes it.
      if (banner_ && t.space != TouchSpace::kLaneTarget && banner_rect().holds(x, y)) {
        taken_[device] = true;
        continue;
      }
    }
    if (taken_[device]) {
      if (t.kind == TouchChange::Kind::kUp) taken_[device] = false;
      continue;
    }
    game.touches.push_back(t);
  }
  return game;
}

void HouseAds::draw(GlesRenderer& r, DisplaySize display) {
  const double d = density_;
  if (banner_) {
    const Rect b = banner_rect();
    r.overlay_rectangle(b.x, b.y, b.width, b.height, kNight, 0.95);
    r.overlay_rectangle(b.x, b.y + b.height - 3 * d, b.width, 3 * d, kNeon, 1);
    const double scale = 0.4 * d;
    const char* text = "TRASTES - 10 canciones";
    r.overlay_text(b.x + (b.width - r.overlay_text_width(scale, text)) / 2, b.y + 8 * d, scale,
                   text, kGold);
  }
  if (showing_) {
    const double w = display.width_px, h = display.height_px;
    r.overlay_rectangle(0, 0, w, h, kNight, 0.96);
    r.overlay_rectangle(0, h * 0.3, w, 6 * d, kNeon, 1);
    r.overlay_rectangle(0, h * 0.62, w, 6 * d, kNeon, 1);
    const double title = 1.1 * d;
    r.overlay_text((w - r.overlay_text_width(title, "TRASTES")) / 2, h * 0.36, title, "TRASTES",
                   kGold);
    const double line = 0.42 * d;
    const char* pitch = "Diez canciones. Tres carriles.";
    r.overlay_text((w - r.overlay_text_width(line, pitch)) / 2, h * 0.52, line, pitch, kWhite);
    const Rect c = close_rect(display);
    r.overlay_rectangle(c.x, c.y, c.width, c.height, kNeon, 1);
    const double mark = 0.5 * d;
    r.overlay_text(c.x + (c.width - r.overlay_text_width(mark, "X")) / 2, c.y + 4 * d, mark, "X",
                   kWhite);
  }
}

}  // namespace trastes
