#pragma once

#include <string>
#include <vector>

#include "platform/headless/recording_renderer.h"

namespace trastes {

/// The recorded draw calls as the JSON array of the `draws` event.
std::string draws_json(const std::vector<DrawCommand>& commands);

/// A colour as a JSON array [r, g, b].
std::string rgb_json(Rgb colour);

}  // namespace trastes
