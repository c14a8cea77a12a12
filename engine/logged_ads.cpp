/*
 * Each call reaches the backend first and is reported once it returns, so a call that throws
 * leaves no event. Both report() overloads build the event only when someone listens.
 */
#include "engine/logged_ads.h"

namespace trastes {

void LoggedAds::report(const char* op) {
  if (events_.enabled()) events_.emit(events_.begin("ad").field("op", op));
}

void LoggedAds::report(const char* op, double x, double y) {
  if (events_.enabled())
    events_.emit(events_.begin("ad").field("op", op).field("x", x).field("y", y));
}

void LoggedAds::initialise(std::string_view unit_id) {
  // The unit id goes to the backend but not into the event.
  backend_.initialise(unit_id);
  report("init");
}

void LoggedAds::load_interstitial() {
  backend_.load_interstitial();
  report("load");
}

void LoggedAds::show_interstitial() {
  backend_.show_interstitial();
  report("show");
}

void LoggedAds::add_banner(std::string_view unit_id, int size_code, double x, double y) {
  backend_.add_banner(unit_id, size_code, x, y);
  // The event carries the position as requested, without the size code.
  report("banner_add", x, y);
}

void LoggedAds::move_banner(double x, double y) {
  backend_.move_banner(x, y);
  report("banner_move", x, y);
}

}  // namespace trastes
