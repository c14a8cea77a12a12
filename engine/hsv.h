#pragma once

#include "platform/colour.h"

namespace trastes {

/// The colour of hue, saturation and value on a scale of 0 to 255. A hue above 255 wraps round
/// modulo 256, so a hue that keeps rising keeps cycling through the colours.
Rgb hsv_colour(double hue, double saturation, double value);

}  // namespace trastes
