#pragma once

#include "platform/colour.h"

namespace trastes {

/// The colour of hue, saturation and value on a scale of 0 to 255, where hue 255 is the full
/// circle (red again). A hue above 255 is first taken modulo 256, so a hue that keeps rising
/// keeps cycling through the colours.
Rgb hsv_colour(double hue, double saturation, double value);

}  // namespace trastes
