#pragma once

#include "content/image.h"

// The painters behind paint_texture, one per kind of surface of the game scene.
namespace trastes::painters {

/// Texture 0: the side rails, a brushed metal strip along the neck.
Image side_rail();

/// Textures 1 to 6: the hit target plate of `lane` (1 to 3), unpressed or `pressed`.
Image target_plate(int lane, bool pressed);

/// Texture 7: a fret bar, polished fret wire across the neck.
Image fret_bar();

/// Texture 8: the neck, wood grain running along it, seamless around its circumference.
Image neck_wood();

/// Texture 9: the panel behind the progress display.
Image progress_panel();

/// Texture 10: the progress strip, an opaque frame around a clear window over the bars.
Image progress_strip();

/// Texture 14: the backdrop, a night-time concert under stage lights.
Image backdrop();

}  // namespace trastes::painters
