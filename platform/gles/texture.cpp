#include "platform/gles/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace trastes {

RgbaImage decode_png(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  int width = 0, height = 0, channels = 0;
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
  if (stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) &&
      (width > kMaxImageSide || height > kMaxImageSide)) {
    throw std::runtime_error("cannot decode " + file.string() + ": " + std::to_string(width) +
                             " x " + std::to_string(height) + " pixels, more than " +
                             std::to_string(kMaxImageSide) + " each way");
  }
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
  if (!decoded) {
    throw std::runtime_error("cannot decode " + file.string() + ": " + stbi_failure_reason());
  }
  RgbaImage image{width, height, {}};
  image.pixels.assign(
      decoded, decoded + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(decoded);
  return image;
}

GlTexture::GlTexture(const RgbaImage& image, TextureWrap wrap)
    : width_(image.width), height_(image.height) {
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint mode = wrap == TextureWrap::kRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

GlTexture::~GlTexture() {
  if (id_ != 0) glDeleteTextures(1, &id_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

GlTexture load_png_texture(const std::filesystem::path& file, TextureWrap wrap) {
  return GlTexture(decode_png(file), wrap);
}

}  // namespace trastes
