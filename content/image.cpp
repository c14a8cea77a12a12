/*
 * Converts painted pictures to 8-bit RGBA and stores them as PNG. Both write_png overloads end in
 * the same steps: encode to the partial path, then call finish_partial, which is reached only if
 * the encoding succeeded.
 */
#include "content/image.h"

#include "content/partial_file.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace trastes {

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("an image needs a positive size, not " + std::to_string(width) +
                                " x " + std::to_string(height));
  }
}

std::vector<unsigned char> Image::rgba8() const {
  std::vector<unsigned char> bytes;
  bytes.reserve(pixels_.size() * 4);
  // Painted channels may lie outside 0 to 1, since adding light has no upper limit, so clamping
  // comes before the narrowing cast. Rounding takes 0.5 to 127.5 and then 128.
  const auto byte = [](double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  for (const Colour& c : pixels_) {
    bytes.push_back(byte(c.r));
    bytes.push_back(byte(c.g));
    bytes.push_back(byte(c.b));
    bytes.push_back(byte(c.a));
  }
  return bytes;
}

void write_png(const std::filesystem::path& path, const Image& image) {
  write_png(path, image.width(), image.height(), image.rgba8());
}

void write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba) {
  const std::filesystem::path partial = partial_path(path);
  // Rows are packed without padding, hence the stride of four bytes per pixel; stb returns 0 on
  // failure.
  if (stbi_write_png(partial.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    throw std::runtime_error("cannot write " + partial.string());
  }
  finish_partial(path);
}

}  // namespace trastes
