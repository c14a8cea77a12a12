/*
 * Creates the WebGL 2 context on the page's canvas and keeps the drawing buffer matched to the
 * canvas's size on the page. update_size() does the measuring and stores the size, density and
 * scales that the accessors return, so these stay as they were until it is called again.
 */
#include "platform/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace trastes {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;  // the renderer draws into its own multisampled target
  attributes.premultipliedAlpha = EM_FALSE;
  // Screenshots read the picture back after it was shown.
  attributes.preserveDrawingBuffer = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
  // Emscripten returns a positive handle on success; zero or less means there is no context.
  if (context_ <= 0) throw std::runtime_error("this browser offers no WebGL 2");
  emscripten_webgl_make_context_current(context_);
  update_size();
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

DisplaySize WebCanvas::update_size() {
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size(selector_.c_str(), &css_width, &css_height);
  density_ = std::max(0.5, emscripten_get_device_pixel_ratio());
  // A canvas that is not laid out measures 0; at least 1 keeps the divisions below finite.
  css_width = std::max(1.0, css_width);
  css_height = std::max(1.0, css_height);
  const DisplaySize wanted{std::max(1, static_cast<int>(std::lround(css_width * density_))),
                           std::max(1, static_cast<int>(std::lround(css_height * density_)))};
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
  // Setting a canvas's size clears its picture even when the size is the same, so it is set only
  // on a change.
  if (width != wanted.width_px || height != wanted.height_px) {
    emscripten_set_canvas_element_size(selector_.c_str(), wanted.width_px, wanted.height_px);
  }
  size_ = wanted;
  // Taken from the rounded size, so it can differ a little from density_: 411 CSS pixels at 2.625
  // make 1079 pixels, a scale of about 2.6253.
  css_scale_x_ = wanted.width_px / css_width;
  css_scale_y_ = wanted.height_px / css_height;
  return size_;
}

}  // namespace trastes
