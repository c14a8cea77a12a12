#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trastes {

class GlesRenderer;

/// Saves the renderer's last frame as a PNG; false, with a line on standard error, if it cannot.
bool save_screenshot(GlesRenderer& renderer, const std::string& file);

/// Writes `width` × `height` pixels of RGBA, top row first, as a PNG named `file`. Gives the
/// reason when the file could not be written whole; a part-written file is removed.
std::optional<std::string> write_png(const std::string& file, int width, int height,
                                     const std::vector<std::uint8_t>& pixels);

}  // namespace trastes
