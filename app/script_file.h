#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/script.h"

namespace trastes {

/// Reads and checks the script `file` against the game's screens. On failure it says why on
/// standard error, with the line number, and gives nothing.
std::optional<std::vector<ScriptCommand>> load_script_file(const std::string& file);

}  // namespace trastes
