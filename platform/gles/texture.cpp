#include "platform/gles/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "platform/asset_file.h"
#include "platform/gles/mipmap_levels.h"
#include "platform/gles/png_chunks.h"
#include "platform/side_by_side.h"

namespace trastes {

namespace {

using StbPixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;

// Why stb_image could not decode `bytes`. Its own reason is a terse code, and an empty one where
// a chunk should begin and the file has ended (it reads the missing name as an unknown one).
std::string decode_failure(std::span<const unsigned char> bytes) {
  if (auto cut = png_cut(bytes)) return *cut;
  const char* reason = stbi_failure_reason();
  return reason && *reason ? reason : "it holds a chunk of no known kind";
}

// The bytes of the image file `file` of `kind`; throws naming it when it cannot be read.
std::vector<unsigned char> image_bytes(const std::filesystem::path& file, AssetKind kind) {
  auto read = read_asset(file, kind);
  if (auto* problem = std::get_if<std::string>(&read)) {
    throw std::runtime_error("cannot read " + file.string() + ": " + *problem);
  }
  return std::get<std::vector<unsigned char>>(std::move(read));
}

// The size the header of `bytes`, the image file `file`, gives; throws naming it when it is larger
// than every device holds. Nothing when it has no header the decoder reads.
std::optional<std::array<int, 2>> header_size(const std::filesystem::path& file,
                                              std::span<const unsigned char> bytes) {
  int width = 0, height = 0, channels = 0;
  const int size = static_cast<int>(bytes.size());  // within an image's most bytes
  if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) return std::nullopt;
  if (width > kMaxImageSide || height > kMaxImageSide) {
    throw std::runtime_error("cannot decode " + file.string() + ": " + std::to_string(width) +
                             " x " + std::to_string(height) + " pixels, more than " +
                             std::to_string(kMaxImageSide) + " each way");
  }
  return std::array{width, height};
}

// The RGBA pixels of `bytes`, the image file `file`, as stb_image decodes them; throws as
// decode_png says.
StbPixels decoded_pixels(const std::filesystem::path& file, std::span<const unsigned char> bytes,
                         int& width, int& height) {
  header_size(file, bytes);
  int channels = 0;
  StbPixels decoded(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4),
                    &stbi_image_free);
  if (!decoded) {
    throw std::runtime_error("cannot decode " + file.string() + ": " + decode_failure(bytes));
  }
  return decoded;
}

RgbaImage decode_image(const std::filesystem::path& file, AssetKind kind) {
  int width = 0, height = 0;
  const StbPixels decoded = decoded_pixels(file, image_bytes(file, kind), width, height);
  RgbaImage image{width, height, {}};
  image.pixels.assign(decoded.get(), decoded.get() + static_cast<std::size_t>(width) *
                                                         static_cast<std::size_t>(height) * 4);
  return image;
}

// A PNG is checked by its chunks' checksums and its header, which find any byte changed or
// lost, without inflating its pixels: that would take longer than the rest of the start. Any
// other image (a phone's JPEG) is decoded.
std::array<int, 2> checked_size(const std::filesystem::path& file, AssetKind kind) {
  const std::vector<unsigned char> bytes = image_bytes(file, kind);
  const auto size = header_size(file, bytes);
  if (is_png(bytes)) {
    if (auto problem = png_chunks_problem(bytes)) {
      throw std::runtime_error("cannot decode " + file.string() + ": " + *problem);
    }
    if (size) return *size;
  }
  int width = 0, height = 0;
  decoded_pixels(file, bytes, width, height);
  return {width, height};
}

// Throws naming `file` when a `stacked_width` x `stacked_height` picture cannot hold the levels
// of a `width` x `height` image.
void check_levels_size(int stacked_width, int stacked_height, const std::filesystem::path& file,
                       int width, int height) {
  if (stacked_levels_size(width, height) == std::array{stacked_width, stacked_height}) return;
  throw std::runtime_error("cannot decode " + file.string() + ": " + std::to_string(stacked_width) +
                           " x " + std::to_string(stacked_height) +
                           " pixels, not the mipmap levels of its " + std::to_string(width) +
                           " x " + std::to_string(height) + " image");
}

// The levels of a `width` x `height` texture down to 1 x 1, the image itself the first.
GLsizei level_count(int width, int height) {
  GLsizei count = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++count;
  return count;
}

}  // namespace

RgbaImage decode_png(const std::filesystem::path& file) {
  return decode_image(file, AssetKind::kImage);
}

std::array<int, 2> check_png(const std::filesystem::path& file) {
  return checked_size(file, AssetKind::kImage);
}

std::optional<std::array<int, 2>> image_size(const std::filesystem::path& file) {
  auto read = read_asset(file, AssetKind::kImage);
  const auto* bytes = std::get_if<std::vector<unsigned char>>(&read);
  int width = 0, height = 0, channels = 0;
  if (!bytes || !stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width,
                                       &height, &channels)) {
    return std::nullopt;
  }
  return std::array{width, height};
}

void check_mipmaps(const std::filesystem::path& file, int width, int height) {
  const auto [stacked_width, stacked_height] = checked_size(file, AssetKind::kMipmaps);
  check_levels_size(stacked_width, stacked_height, file, width, height);
}

namespace {

// The levels of a `width` x `height` image out of `stacked`, decoded from `file`.
std::vector<RgbaImage> levels_of(const RgbaImage& stacked, const std::filesystem::path& file,
                                 int width, int height) {
  // Checked before cutting, so that a picture of the wrong size throws with the file's name.
  check_levels_size(stacked.width, stacked.height, file, width, height);
  return *unstack_levels(stacked, width, height);
}

}  // namespace

std::vector<RgbaImage> decode_mipmaps(const std::filesystem::path& file, int width, int height) {
  return levels_of(decode_image(file, AssetKind::kMipmaps), file, width, height);
}

TextureImage decode_texture(const std::filesystem::path& file) {
  // The levels hold half as many pixels as the image: decoded beside it, they add nothing to
  // the time it takes.
  const std::filesystem::path mipmaps = mipmaps_file(file);
  std::future<RgbaImage> stacked;
  if (std::filesystem::exists(mipmaps)) {
    stacked = std::async(kSideBySide, decode_image, mipmaps, AssetKind::kMipmaps);
  }
  TextureImage image{decode_png(file), {}};
  if (stacked.valid()) {
    image.levels = levels_of(stacked.get(), mipmaps, image.base.width, image.base.height);
  }
  return image;
}

GlTexture::GlTexture(const TextureImage& image, TextureWrap wrap)
    : GlTexture(image.base, image.levels, wrap) {}

GlTexture::GlTexture(const RgbaImage& image, TextureWrap wrap)
    : GlTexture(image, mipmap_levels(image), wrap) {}

GlTexture::GlTexture(const RgbaImage& base, std::span<const RgbaImage> levels, TextureWrap wrap)
    : width_(base.width), height_(base.height) {
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Every level's room is made at once: given one level after another, a software GL makes room
  // for the first alone, then again for them all, copying the first across.
  glTexStorage2D(GL_TEXTURE_2D, level_count(base.width, base.height), GL_RGBA8, base.width,
                 base.height);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, base.width, base.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  base.pixels.data());
  GLint number = 1;
  for (const RgbaImage& level : levels) {
    glTexSubImage2D(GL_TEXTURE_2D, number++, 0, 0, level.width, level.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, level.pixels.data());
  }
  if (levels.empty() && (base.width > 1 || base.height > 1)) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint mode = wrap == TextureWrap::kRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

GlTexture::~GlTexture() {
  // A moved-from texture holds 0 and makes no GL call; any other needs its context current here.
  if (id_ != 0) glDeleteTextures(1, &id_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  // Without this test, assigning a texture to itself would delete it and keep the dead name.
  if (this != &other) {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

GlTexture load_texture(const std::filesystem::path& file, TextureWrap wrap) {
  return GlTexture(decode_texture(file), wrap);
}

}  // namespace trastes
