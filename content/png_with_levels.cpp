/*
 * Saves an image, then its mipmap levels stacked into one second PNG.
 */
#include "content/png_with_levels.h"

#include "platform/gles/mipmap_levels.h"

namespace trastes {

void write_png_with_levels(const std::filesystem::path& path, const Image& image) {
  const RgbaImage base{image.width(), image.height(), image.rgba8()};
  write_png(path, base.width, base.height, base.pixels);
  const RgbaImage levels = stack_levels(mipmap_levels(base));
  // An empty stack has zero height and writes no second file.
  if (levels.height > 0) write_png(mipmaps_file(path), levels.width, levels.height, levels.pixels);
}

}  // namespace trastes
