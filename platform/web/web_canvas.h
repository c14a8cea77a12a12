#pragma once

#include <string>

#include "platform/display.h"

namespace trastes {

/// The page's canvas with a WebGL 2 context made current. Its drawing buffer follows the
/// canvas's size on the page times the device pixel ratio, through resizes and rotations.
class WebCanvas {
 public:
  /// Creates the context on the canvas matching `selector` (e.g. "#canvas"); throws
  /// std::runtime_error when the browser offers no WebGL 2.
  explicit WebCanvas(std::string selector);
  /// Destroys the context.
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Brings the drawing buffer to the canvas's current size and returns it in pixels.
  DisplaySize update_size();
  /// The display size of the last update_size().
  DisplaySize size() const { return size_; }
  /// Display pixels per CSS pixel (the device pixel ratio).
  double density() const { return density_; }
  /// Display pixels per CSS pixel of the canvas along x and y, for event coordinates.
  double pixels_per_css_x() const { return css_scale_x_; }
  double pixels_per_css_y() const { return css_scale_y_; }
  /// The canvas's selector.
  const std::string& selector() const { return selector_; }

 private:
  std::string selector_;
  int context_ = 0;
  DisplaySize size_{};
  double density_ = 1;
  double css_scale_x_ = 1;
  double css_scale_y_ = 1;
};

}  // namespace trastes
