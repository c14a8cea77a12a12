/*
 * Checks the two ad unit settings by their shape alone. check_ad_units hands each non-empty
 * setting to publisher_of, which gives back the publisher number only when the whole text fits the
 * form, and then compares the two numbers. It returns at the first fault it meets, the
 * initialisation unit before the banner unit.
 */
#include "ads/ad_units.h"

#include <algorithm>
#include <string_view>

#include "common/settings.h"

namespace trastes {
namespace {

constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kUnitDigits = 10;

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The publisher number of a well-formed unit, or nothing.
std::optional<std::string> publisher_of(std::string_view unit) {
  const std::string_view prefix = kAdUnitPrefix;
  if (unit.substr(0, prefix.size()) != prefix) return std::nullopt;
  unit.remove_prefix(prefix.size());
  const auto slash = unit.find('/');
  // Without a slash, find gives npos, which is not 16, so that case is refused here too. The rest
  // must be 16 + 1 + 10 = 27 characters long, which leaves exactly 10 after the slash.
  if (slash != kPublisherDigits || unit.size() != kPublisherDigits + 1 + kUnitDigits) {
    return std::nullopt;
  }
  const std::string_view publisher = unit.substr(0, slash);
  if (!digits(publisher) || !digits(unit.substr(slash + 1))) return std::nullopt;
  return std::string(publisher);
}

}  // namespace

std::optional<std::string> check_ad_units(const Settings& settings) {
  const std::string form = std::string("the form ") + kAdUnitPrefix + "<16 digits>/<10 digits>";
  std::optional<std::string> init_publisher, banner_publisher;
  if (!settings.ad_init_unit_id.empty()) {
    init_publisher = publisher_of(settings.ad_init_unit_id);
    if (!init_publisher) return "ad_init_unit_id is not an ad unit of " + form;
  }
  if (!settings.ad_banner_unit_id.empty()) {
    banner_publisher = publisher_of(settings.ad_banner_unit_id);
    if (!banner_publisher) return "ad_banner_unit_id is not an ad unit of " + form;
  }
  if (init_publisher && banner_publisher && *init_publisher != *banner_publisher) {
    return "ad_init_unit_id and ad_banner_unit_id belong to different publishers";
  }
  return std::nullopt;
}

}  // namespace trastes
