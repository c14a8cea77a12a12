#pragma once

#include <string_view>

namespace trastes {

/// The advertising network as the game uses it. The game never reads anything back but the
/// banner's width.
class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void initialise(std::string_view unit_id) = 0;
  virtual void load_interstitial() = 0;
  virtual void show_interstitial() = 0;
  /// Adds the banner; x, y place its top-left corner in display pixels.
  virtual void add_banner(std::string_view unit_id, int size_code, double x, double y) = 0;
  /// The banner's width in display pixels.
  virtual double banner_width() = 0;
  virtual void move_banner(double x, double y) = 0;
};

}  // namespace trastes
