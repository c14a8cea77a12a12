#pragma once

#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace trastes {

/// The commands of a frame's draw list as the JSON array of the `draws` event.
std::string draws_json(const DrawList& list);

/// A colour as a JSON array [r, g, b].
std::string rgb_json(Rgb colour);

}  // namespace trastes
