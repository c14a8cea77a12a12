#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace trastes {

/// Throws std::runtime_error naming the size unless the bound framebuffer is complete.
void check_framebuffer_complete(int width, int height);

/// The offscreen framebuffer each frame is drawn into (RGBA8 colour, 24-bit depth), multisampled
/// where the GL offers it so that thin lines and the edges of shapes are smooth. It keeps the
/// last frame after it has been shown, so that it can be read back at any time.
class RenderTarget {
 public:
  /// Samples per pixel asked for; fewer where the GL offers fewer.
  static constexpr GLint kWantedSamples = 4;

  /// Makes the framebuffer at `width` × `height`; needs a current GL context. Its storage is
  /// made when it is first drawn into or read, at the size and sampling of that moment: a size
  /// or sampling set before then costs nothing.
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
  void bind();
  /// The framebuffer that draws go to (multisampled where the drawing is), once bound.
  GLuint framebuffer() const { return draw_framebuffer(); }
  /// Averages the samples, where there are several, into the single-sampled colour.
  void resolve();
  /// The single-sampled colour as a texture (bottom row first, linear filtering), to draw the
  /// frame with once resolve() has run.
  GLuint colour_texture() const { return resolved_colour_; }
  /// The colour as RGBA, top row first, at `width` × `height` pixels, stretched with linear
  /// filtering where that is not its own size, as the window shows it.
  std::vector<std::uint8_t> read(int width, int height);

  /// Size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Samples per pixel of the drawing (1: not multisampled).
  GLint samples() const { return samples_; }

 private:
  // Makes the storage where the size or the sampling changed since it was last made.
  void allocate();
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
  GLuint resolved_colour_ = 0;  // a texture, so that showing the frame is an ordinary draw
  int width_ = 0;
  int height_ = 0;
  bool allocated_ = false;  // the storage is of width_ × height_ at samples_
};

}  // namespace trastes
