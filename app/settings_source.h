#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "common/settings.h"

namespace trastes {

/// Reads an environment variable, or nothing.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

/// The game's settings: the values the build was configured with, each overridden by the
/// environment variable of its name in capitals with a TRASTES_ prefix
/// (TRASTES_AD_INIT_UNIT_ID, TRASTES_AD_BANNER_UNIT_ID). An ad unit that is set but malformed
/// is refused with a message naming the setting, and the variable when the environment set it.
std::variant<Settings, std::string> load_settings(const Environment& environment);

/// The process's own environment.
std::optional<std::string> process_environment(const std::string& name);

}  // namespace trastes
