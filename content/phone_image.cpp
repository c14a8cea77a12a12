/*
 * Searches for the smallest acceptable JPEG by trial: phone_jpeg encodes at falling qualities,
 * decodes each result and measures it against the original with psnr_db. Everything stays in
 * memory, and transparent images are turned away before any encoding.
 */
#include "content/phone_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <limits>

namespace trastes {
namespace {

// From the best quality down: the lowest that still looks the same is kept.
constexpr int kQualities[] = {95, 90, 85, 80, 75, 70, 60, 50};

bool opaque(const RgbaImage& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

std::vector<unsigned char> encode_jpeg(const RgbaImage& image, int quality) {
  std::vector<unsigned char> bytes;
  // The encoder may deliver its output in several pieces, so the callback appends to the vector
  // passed as context.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* begin = static_cast<const unsigned char*>(data);
        out->insert(out->end(), begin, begin + size);
      },
      &bytes, image.width, image.height, 4, image.pixels.data(), quality);
  return bytes;
}

RgbaImage decode(const std::vector<unsigned char>& bytes) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
  // After a failed decode the pixels stay empty, which psnr_db scores 0, so the quality is
  // rejected.
  RgbaImage image{width, height, {}};
  if (pixels) {
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
  }
  return image;
}

}  // namespace

double psnr_db(const RgbaImage& a, const RgbaImage& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 0;
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 == 3) continue;
    const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
    squares += d * d;
    ++count;
  }
  if (squares == 0) return std::numeric_limits<double>::infinity();
  // With every channel off by 2 the mean square is 4, giving 42.1 dB, which passes kSameLookDb;
  // off by 3 gives 38.6 dB, which fails.
  return 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(count)));
}

std::optional<std::vector<unsigned char>> phone_jpeg(const RgbaImage& image) {
  if (!opaque(image)) return std::nullopt;
  std::optional<std::vector<unsigned char>> lowest;
  for (const int quality : kQualities) {
    std::vector<unsigned char> jpeg = encode_jpeg(image, quality);
    // The first failure ends the search: if 85 passes and 80 fails, the 85 is returned; if 95
    // fails, nothing is.
    if (psnr_db(image, decode(jpeg)) < kSameLookDb) break;
    lowest = std::move(jpeg);
  }
  return lowest;
}

}  // namespace trastes
