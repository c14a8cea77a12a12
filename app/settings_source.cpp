#include "app/settings_source.h"

#include <cstdlib>

#include "ads/ad_units.h"

#ifndef TRASTES_AD_INIT_UNIT_ID
#define TRASTES_AD_INIT_UNIT_ID ""
#endif
#ifndef TRASTES_AD_BANNER_UNIT_ID
#define TRASTES_AD_BANNER_UNIT_ID ""
#endif

namespace trastes {

std::optional<std::string> process_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::variant<Settings, std::string> load_settings(const Environment& environment) {
  Settings s{TRASTES_AD_INIT_UNIT_ID, TRASTES_AD_BANNER_UNIT_ID};
  if (auto v = environment("TRASTES_AD_INIT_UNIT_ID")) s.ad_init_unit_id = *v;
  if (auto v = environment("TRASTES_AD_BANNER_UNIT_ID")) s.ad_banner_unit_id = *v;
  if (auto problem = check_ad_units(s)) return *problem;
  return s;
}

}  // namespace trastes
