#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/gles/rgba_image.h"

// The mipmap levels of an image file N.png are made with the assets and stored beside it, in the
// PNG file N.mipmaps.png, so that the game uploads them instead of having the GL make them at
// start-up. Its layout: levels 1, 2, ... down to 1 x 1 (each max(1, floor(side / 2)) of the one
// before, each way), stacked from the top, level 1 first, each at the left edge of a picture as
// wide as level 1 and as tall as their heights together; what lies right of a narrower level is
// transparent black and unused. A 1 x 1 image has no levels, and no such file.
namespace trastes {

/// The file that holds the mipmap levels of `image_file` (N.png): N.mipmaps.png beside it.
std::filesystem::path mipmaps_file(const std::filesystem::path& image_file);

/// Mipmap levels 1, 2, ... down to 1 x 1 of `base`, each made from the one before: each pixel
/// the mean of the area of the level before that it covers (a box filter, with fractional
/// weights along an odd side), each channel on its own, as the GL averages them.
std::vector<RgbaImage> mipmap_levels(const RgbaImage& base);

/// `levels` (those of mipmap_levels) laid out as a mipmaps file holds them; 0 x 0 for none.
RgbaImage stack_levels(const std::vector<RgbaImage>& levels);

/// The size of the picture that holds the levels of a `width` x `height` image, laid out as a
/// mipmaps file holds them: {0, 0} for none.
std::array<int, 2> stacked_levels_size(int width, int height);

/// The levels of a `width` x `height` image out of `stacked`, laid out as a mipmaps file holds
/// them; nothing when `stacked` is not the size of that layout.
std::optional<std::vector<RgbaImage>> unstack_levels(const RgbaImage& stacked, int width,
                                                     int height);

}  // namespace trastes
