#pragma once

#include <string>

namespace trastes {

/// The game's settings, fixed for a run.
struct Settings {
  std::string ad_init_unit_id;    ///< ad unit given to the ad network's initialisation
  std::string ad_banner_unit_id;  ///< ad unit of the banner
};

}  // namespace trastes
