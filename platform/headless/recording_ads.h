#pragma once

#include "platform/ad_sdk.h"

namespace trastes {

/// The headless ad network: it shows nothing; its banner is 320 pixels wide.
class RecordingAds final : public AdSdk {
 public:
  void initialise(std::string_view) override {}
  void load_interstitial() override {}
  void show_interstitial() override {}
  void add_banner(std::string_view, int, double, double) override {}
  double banner_width() override { return 320; }
  void move_banner(double, double) override {}
};

}  // namespace trastes
