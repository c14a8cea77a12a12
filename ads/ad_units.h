#pragma once

#include <optional>
#include <string>

namespace trastes {

struct Settings;

/// Checks the ad-unit settings: each one that is set must have the network's standard form (its
/// prefix, a 16-digit publisher number, a slash, a 10-digit unit number), and both must carry the
/// same publisher. Returns what is wrong, naming the setting, or nothing when all is well.
/// Unset units are fine: the game then shows its own house ads.
std::optional<std::string> check_ad_units(const Settings& settings);

/// The prefix every ad unit of the network starts with.
inline constexpr const char* kAdUnitPrefix = "ca-app-pub-";

}  // namespace trastes
