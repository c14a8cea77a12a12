#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace trastes {

/// The offscreen framebuffer each frame is drawn into (RGBA8 colour, 24-bit depth), multisampled
/// where the GL offers it so that thin lines and the edges of shapes are smooth. It keeps the
/// last frame after it has been shown, so that it can be read back at any time.
class RenderTarget {
 public:
  /// Samples per pixel asked for; fewer where the GL offers fewer.
  static constexpr GLint kWantedSamples = 4;

  /// Makes the framebuffer at `width` × `height`; needs a current GL context.
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Changes the size (the contents are then undefined until the next frame).
  void resize(int width, int height);
  /// Draws with the samples the GL offers (on), or with one a pixel (off), which costs a
  /// rasteriser on the CPU about half as much; the contents are then undefined until the next
  /// frame.
  void set_multisampled(bool on);
  /// Makes it the framebuffer that draws go to.
  void bind() const;
  /// Copies the colour to the framebuffer `display` (the window's, normally 0) at `width` ×
  /// `height` pixels, stretched with linear filtering where that is not its own size.
  void copy_to(GLuint display, int width, int height) const;
  /// The colour as RGBA, top row first, at `width` × `height` pixels as copy_to shows it.
  std::vector<std::uint8_t> read(int width, int height) const;

  /// Size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Samples per pixel of the drawing (1: not multisampled).
  GLint samples() const { return samples_; }

 private:
  void allocate();
  // Averages the samples into the single-sampled colour that is shown and read.
  void resolve() const;
  // Copies the resolved colour into the bound draw framebuffer at `width` × `height`.
  void blit_resolved(int width, int height) const;

  // The framebuffer drawn into: the multisampled one, or the resolved one itself.
  GLuint draw_framebuffer() const {
    return samples_ > 1 ? multisampled_framebuffer_ : resolved_framebuffer_;
  }

  GLint offered_samples_ = 1;            // the most the GL offers, up to kWantedSamples
  GLint samples_ = 1;                    // drawn with now: offered_samples_ or 1
  GLuint multisampled_framebuffer_ = 0;  // made where more than one sample is offered
  GLuint multisampled_colour_ = 0;
  GLuint depth_ = 0;
  GLuint resolved_framebuffer_ = 0;
  GLuint resolved_colour_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace trastes
