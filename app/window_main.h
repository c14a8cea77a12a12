#pragma once

#include "app/options.h"
#include "common/settings.h"

namespace trastes {

/// Runs the game in its window, with sound, from the first screen (or the chosen song); with a
/// script, the script drives it on the real clock. Returns the exit status.
int run_windowed(const Options& options, const Settings& settings);

}  // namespace trastes
