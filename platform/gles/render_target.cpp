/*
 * Keeps a frame in an offscreen framebuffer whose storage is made lazily: changes of size or
 * sampling only clear `allocated_`, and the next bind, resolve or read rebuilds it. With several
 * samples, drawing goes to a multisampled renderbuffer and a blit averages it into the resolved
 * texture; with one, drawing goes straight into that texture and there is nothing to resolve.
 * Reading back resolves first, stretches into a scratch framebuffer if another size is wanted,
 * flips the rows, then binds the drawing framebuffer again. These calls change the GL's
 * framebuffer bindings, so a caller must bind() after resolve() before it draws more.
 */
#include "platform/gles/render_target.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trastes {

// GL_FRAMEBUFFER means the draw binding here, so the framebuffer to check must be bound there
// first; the size only goes into the message.
void check_framebuffer_complete(int width, int height) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("cannot make a framebuffer of " + std::to_string(width) + " x " +
                             std::to_string(height));
  }
}

namespace {

// A single-sampled RGBA8 framebuffer that lasts as long as the object; left bound.
class ScratchColour {
 public:
  ScratchColour(int width, int height) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  }
  ~ScratchColour() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
  }
  ScratchColour(const ScratchColour&) = delete;
  ScratchColour& operator=(const ScratchColour&) = delete;

  GLuint framebuffer() const { return framebuffer_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
};

// The colour of `framebuffer` as RGBA, top row first.
std::vector<std::uint8_t> read_rows(GLuint framebuffer, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Leaves no padding between rows, as `pixels` has room for none: an alignment of 8 would stretch
  // a 3-pixel row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads the bottom row first.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, while row 2
  // stays where it is.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

}  // namespace

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A GL that reports 16 gives 4, one that reports 2 gives 2, and one that reports 0 gives 1,
  // which means no multisampling.
  offered_samples_ = std::clamp(most, 1, kWantedSamples);
  samples_ = offered_samples_;
  glGenFramebuffers(1, &resolved_framebuffer_);
  glGenTextures(1, &resolved_colour_);
  glGenRenderbuffers(1, &depth_);
  if (offered_samples_ > 1) {
    glGenFramebuffers(1, &multisampled_framebuffer_);
    glGenRenderbuffers(1, &multisampled_colour_);
  }
}

RenderTarget::~RenderTarget() {
  // Tests what was offered, not `samples_`: that may have been set to 1 since, while the
  // multisampled objects still exist.
  if (offered_samples_ > 1) {
    glDeleteFramebuffers(1, &multisampled_framebuffer_);
    glDeleteRenderbuffers(1, &multisampled_colour_);
  }
  glDeleteFramebuffers(1, &resolved_framebuffer_);
  glDeleteTextures(1, &resolved_colour_);
  glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // An unchanged size keeps the storage, and with it the last frame.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  allocated_ = false;
}

void RenderTarget::set_multisampled(bool on) {
  const GLint samples = on ? offered_samples_ : 1;
  if (samples == samples_) return;
  samples_ = samples;
  allocated_ = false;
}

void RenderTarget::allocate() {
  if (allocated_) return;
  // The renderer keeps track of the texture it has bound; it stays bound.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, resolved_colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has only level 0, and the GL's default minifying filter needs mipmaps, without
  // which the texture could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glBindFramebuffer(GL_FRAMEBUFFER, resolved_framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved_colour_, 0);
  if (samples_ > 1) {
    // The depth belongs to the framebuffer drawn into: left on the resolved one, its samples
    // would make that one incomplete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    // Checks the resolved framebuffer while it is still bound; the check at the end then sees the
    // multisampled one.
    check_framebuffer_complete(width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampled_colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampled_colour_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // One sample is asked for as 0, which makes plain storage: a renderbuffer with samples of its
  // own would not be complete beside the single-sampled texture.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0,
                                   GL_DEPTH_COMPONENT24, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  check_framebuffer_complete(width_, height_);
  // Set only once the checks have passed, so that after a throw the next call tries again.
  allocated_ = true;
}

void RenderTarget::bind() {
  allocate();
  // Needed even after allocate(), which returns without binding anything when the storage is
  // already there.
  glBindFramebuffer(GL_FRAMEBUFFER, draw_framebuffer());
}

void RenderTarget::resolve() {
  allocate();
  if (samples_ <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_framebuffer_);
  // A multisampled source must be copied between equal rectangles, so any stretching has to wait
  // for a second blit from the resolved colour.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::blit_resolved(int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_framebuffer_);
  // At equal sizes the pixels are copied one to one; linear filtering is only for a real stretch.
  const bool same = width == width_ && height == height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
}

std::vector<std::uint8_t> RenderTarget::read(int width, int height) {
  // The GL cannot read pixels from a multisampled framebuffer, so both branches below start from
  // the resolved colour.
  resolve();
  std::vector<std::uint8_t> pixels;
  if (width == width_ && height == height_) {
    pixels = read_rows(resolved_framebuffer_, width, height);
  } else {
    // Stretched as the window shows it, into a framebuffer of that size made for the read.
    const ScratchColour stretched(width, height);
    check_framebuffer_complete(width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stretched.framebuffer());
    blit_resolved(width, height);
    pixels = read_rows(stretched.framebuffer(), width, height);
  }
  // Comes after `stretched` is gone: deleting a bound framebuffer puts the binding back to 0, and
  // later draws would miss this target.
  bind();
  return pixels;
}

}  // namespace trastes
