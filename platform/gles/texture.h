#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace trastes {

/// An image decoded to RGBA, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// The largest side of an image, in pixels: every GL ES 3.0 device holds a texture this big.
inline constexpr int kMaxImageSide = 2048;

/// Decodes a PNG file no larger than kMaxImageSide each way; throws std::runtime_error naming the
/// file when it is missing or unreadable.
RgbaImage decode_png(const std::filesystem::path& file);

/// How texture coordinates beyond 0..1 are treated.
enum class TextureWrap { kRepeat, kClampToEdge };

/// A GL texture with linear filtering and mipmaps; it owns the GL object.
class GlTexture {
 public:
  /// Uploads `image`; needs a current GL context.
  GlTexture(const RgbaImage& image, TextureWrap wrap);
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  /// The GL name of the texture.
  GLuint id() const { return id_; }
  /// Size of the image in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

/// Decodes and uploads a PNG file; throws naming the file when it is missing or unreadable.
GlTexture load_png_texture(const std::filesystem::path& file, TextureWrap wrap);

}  // namespace trastes
