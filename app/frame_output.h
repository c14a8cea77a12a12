#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trastes {

class GlesRenderer;

/// Saves the renderer's last frame as a PNG; false, with a line on standard error, if it cannot.
bool save_screenshot(GlesRenderer& renderer, const std::string& file);

/// The value at share `p` (0 to 1) of the sorted durations, in milliseconds; 0 for none.
double percentile_ms(std::vector<std::int64_t> durations_us, double p);

}  // namespace trastes
