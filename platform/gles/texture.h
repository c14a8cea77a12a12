#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/gles/rgba_image.h"

namespace trastes {

/// The largest side of an image, in pixels: every GL ES 3.0 device holds a texture this big.
inline constexpr int kMaxImageSide = 2048;

/// Decodes a PNG file no larger than kMaxImageSide each way; throws std::runtime_error naming the
/// file, with the reason, when it is missing, unreadable or no image file (platform/asset_file.h)
/// or does not decode.
RgbaImage decode_png(const std::filesystem::path& file);

/// Decodes the mipmaps file `file` (see platform/gles/mipmap_levels.h) of a `width` x `height`
/// image into its levels; throws std::runtime_error naming the file when it is unreadable or not
/// the size of those levels.
std::vector<RgbaImage> decode_mipmaps(const std::filesystem::path& file, int width, int height);

/// Checks `file` as decode_png would take it, throwing as it does, and keeps none of it: its
/// size. A PNG is not inflated: its chunks are walked and each matched to its checksum, and its
/// header read (png_chunks_problem); any other image is decoded.
std::array<int, 2> check_png(const std::filesystem::path& file);
/// The size in pixels that the header of the image file `file` gives, read as decode_png reads
/// it, without decoding it; nothing when it cannot be read or has no such header.
std::optional<std::array<int, 2>> image_size(const std::filesystem::path& file);
/// Checks `file` as check_png does, and that it is the size decode_mipmaps takes, throwing as
/// it does.
void check_mipmaps(const std::filesystem::path& file, int width, int height);

/// An image file's pixels and its mipmap levels 1, 2, ... down to 1 x 1, or no levels where the
/// GL is to make them.
struct TextureImage {
  RgbaImage base;
  std::vector<RgbaImage> levels;
};

/// Decodes `file` and, where it lies beside it, its mipmaps file; throws std::runtime_error
/// naming the file at fault.
TextureImage decode_texture(const std::filesystem::path& file);

/// How texture coordinates beyond 0..1 are treated.
enum class TextureWrap { kRepeat, kClampToEdge };

/// A GL texture with linear filtering and mipmaps; it owns the GL object.
class GlTexture {
 public:
  /// Uploads an image file's pixels and levels; needs a current GL context. Without levels (an
  /// assets folder of the player's own) the GL makes them.
  GlTexture(const TextureImage& image, TextureWrap wrap);
  /// Uploads `image`, made while the game runs (the font's atlas), with levels made here: on a
  /// software rasterizer the GL's own mipmap generation costs tens of milliseconds at its first
  /// use.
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
  GlTexture(const RgbaImage& base, std::span<const RgbaImage> levels, TextureWrap wrap);

  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

/// Decodes and uploads an image file with its levels (decode_texture); throws naming the file at
/// fault.
GlTexture load_texture(const std::filesystem::path& file, TextureWrap wrap);

}  // namespace trastes
