#pragma once

#include <filesystem>

#include "content/image.h"

namespace trastes {

/// Writes `image` as the PNG file `path` (N.png) and its mipmap levels beside it (N.mipmaps.png,
/// none for a 1 x 1 image), made and laid out as the renderer reads them (see
/// platform/gles/mipmap_levels.h); throws std::runtime_error on failure.
void write_png_with_levels(const std::filesystem::path& path, const Image& image);

}  // namespace trastes
