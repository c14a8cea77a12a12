#pragma once

#include "engine/event_log.h"
#include "platform/ad_sdk.h"

namespace trastes {

/// Passes every call on to the backend's ad network and reports it as an `ad` event.
class LoggedAds final : public AdSdk {
 public:
  LoggedAds(AdSdk& backend, EventLog& events) : backend_(backend), events_(events) {}

  void initialise(std::string_view unit_id) override;
  void load_interstitial() override;
  void show_interstitial() override;
  void add_banner(std::string_view unit_id, int size_code, double x, double y) override;
  double banner_width() override { return backend_.banner_width(); }
  void move_banner(double x, double y) override;

 private:
  void report(const char* op);
  void report(const char* op, double x, double y);
  AdSdk& backend_;
  EventLog& events_;
};

}  // namespace trastes
