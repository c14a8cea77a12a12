#pragma once

#include "content/image.h"
#include "platform/texture_numbers.h"

namespace trastes {

/// Paints texture `number` (one of kRequiredTextures); std::out_of_range for any other.
Image paint_texture(int number);

}  // namespace trastes
