#pragma once

#include "app/options.h"
#include "common/settings.h"

namespace trastes {

/// Runs the game on the headless backend with the options' script; returns the exit status.
int run_headless(const Options& options, const Settings& settings);

}  // namespace trastes
