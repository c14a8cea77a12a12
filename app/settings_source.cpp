#include "app/settings_source.h"

#include <cstdlib>
#include <vector>

#include "ads/ad_units.h"

#ifndef TRASTES_AD_INIT_UNIT_ID
#define TRASTES_AD_INIT_UNIT_ID ""
#endif
#ifndef TRASTES_AD_BANNER_UNIT_ID
#define TRASTES_AD_BANNER_UNIT_ID ""
#endif

namespace trastes {
namespace {

constexpr const char* kInitVariable = "TRASTES_AD_INIT_UNIT_ID";
constexpr const char* kBannerVariable = "TRASTES_AD_BANNER_UNIT_ID";

// `problem`, telling where the units at fault came from when the environment set them: a player
// who never touched the build looks for the variable, not for the setting.
std::string naming_the_variables(const std::string& problem,
                                 const std::vector<const char*>& variables) {
  if (variables.empty()) return problem;
  std::string out = problem + " (set by the environment variable" +
                    (variables.size() > 1 ? "s " : " ") + variables[0];
  if (variables.size() > 1) out += std::string(" and ") + variables[1];
  return out + ")";
}

}  // namespace

std::optional<std::string> process_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::variant<Settings, std::string> load_settings(const Environment& environment) {
  Settings s{TRASTES_AD_INIT_UNIT_ID, TRASTES_AD_BANNER_UNIT_ID};
  const auto init = environment(kInitVariable);
  const auto banner = environment(kBannerVariable);
  if (init) s.ad_init_unit_id = *init;
  if (banner) s.ad_banner_unit_id = *banner;
  const auto problem = check_ad_units(s);
  if (!problem) return s;
  // Each unit checked alone tells which one is malformed; with both well formed, the fault is
  // that they belong to different publishers, and both are at fault.
  const bool init_malformed = check_ad_units(Settings{s.ad_init_unit_id, ""}).has_value();
  const bool banner_malformed = check_ad_units(Settings{"", s.ad_banner_unit_id}).has_value();
  const bool mismatch = !init_malformed && !banner_malformed;
  std::vector<const char*> variables;
  if (init && (init_malformed || mismatch)) variables.push_back(kInitVariable);
  if (banner && !init_malformed && (banner_malformed || mismatch)) {
    variables.push_back(kBannerVariable);
  }
  return naming_the_variables(*problem, variables);
}

}  // namespace trastes
