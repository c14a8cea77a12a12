#pragma once

#include <array>
#include <optional>
#include <utility>

#include "platform/ad_sdk.h"
#include "platform/display.h"
#include "platform/input.h"

namespace trastes {

class GlesRenderer;

/// The desktop's ad network: the game's own house ads, drawn above the game. The banner is the
/// network's standard size (320 × 50 pixels at density 1); the interstitial covers the display
/// until the player taps its close button or presses the back key, and while it shows it takes
/// every touch and that back key.
class HouseAds final : public AdSdk {
 public:
  /// `density`: display pixels per density-independent pixel.
  explicit HouseAds(double density) : density_(density) {}

  void initialise(std::string_view) override {}
  void load_interstitial() override { loaded_ = true; }
  /// Shows the loaded interstitial; with nothing loaded it shows nothing.
  void show_interstitial() override;
  /// Adds the banner at (x, y); a second add moves the one banner there.
  void add_banner(std::string_view unit_id, int size_code, double x, double y) override;
  double banner_width() override { return kBannerWidth * density_; }
  void move_banner(double x, double y) override;

  /// Takes the touches meant for the ads out of `input` and answers them; the rest is the game's.
  InputFrame take_touches(InputFrame input, DisplaySize display);
  /// Draws the banner and the interstitial over the frame.
  void draw(GlesRenderer& renderer, DisplaySize display);
  /// What draw() shows: equal looks draw the same.
  struct Look {
    std::optional<std::pair<double, double>> banner;
    bool interstitial = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look look() const { return {banner_, showing_}; }

  bool showing_interstitial() const { return showing_; }

  static constexpr double kBannerWidth = 320;  ///< density-independent pixels
  static constexpr double kBannerHeight = 50;  ///< density-independent pixels
  static constexpr double kCloseSize = 48;     ///< the interstitial's close button
  static constexpr double kCloseMargin = 16;

 private:
  struct Rect {
    double x, y, width, height;
    bool holds(double px, double py) const {
      return px >= x && px < x + width && py >= y && py < y + height;
    }
  };
  Rect banner_rect() const;
  Rect close_rect(DisplaySize display) const;

  double density_;
  bool loaded_ = false;
  bool showing_ = false;
  std::optional<std::pair<double, double>> banner_;  // top-left corner, display pixels
  std::array<bool, kTouchDevices> taken_{};          // devices whose touch the ads took
};

}  // namespace trastes
