#pragma once

#include <string_view>

#include "platform/colour.h"

namespace trastes {

/// A point or direction in the scene (x right, y down the neck, z up out of the plane).
struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

/// Texture number meaning "no texture".
inline constexpr int kNoTexture = -1;

/// The most point lights that light one shape (lights 0 to kMaxLights - 1).
inline constexpr int kMaxLights = 8;

/// How far down the plane what an object draws slides in a picture between frames: `per_tick`
/// for each game tick elapsed since the frame, plus `per_share` times the share of the frame's
/// period elapsed.
struct GlideRate {
  double per_tick = 0;
  double per_share = 0;
  friend bool operator==(const GlideRate&, const GlideRate&) = default;
};

/// The drawing operations the game uses. Colour, alpha, alpha test, font and the lights are
/// drawing state: they keep the last value set from one call, and one frame, to the next.
class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Starts a frame cleared to `background`.
  virtual void begin_frame(Rgb background) = 0;
  /// Ends the frame and shows it.
  virtual void end_frame() = 0;
  /// How the commands that follow slide between frames, until the next call.
  virtual void set_glide(GlideRate rate) = 0;

  // 3D drawing mode switches.
  virtual void start_3d() = 0;  ///< 3D drawing with a depth test
  virtual void end_3d() = 0;
  virtual void set_perspective(bool on) = 0;
  virtual void set_lighting(bool on) = 0;
  virtual void set_smooth_shading(bool on) = 0;  ///< false: flat shading

  /// A perspective camera looking from `eye` at `target`, `up` pointing up on the display.
  virtual void set_camera(Vec3 eye, Vec3 target, Vec3 up) = 0;

  // The transform applied to the shapes that follow.
  virtual void transform_reset() = 0;
  virtual void transform_translate(double x, double y, double z) = 0;
  /// Rotation about the x axis; a positive angle turns +z toward +y.
  virtual void transform_rotate_x(double degrees) = 0;

  // Shapes between two corners, with a texture number or kNoTexture, repeated h × v times.
  virtual void draw_box(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) = 0;
  /// A closed cylinder inside the box from a to b, its axis along z.
  virtual void draw_cylinder(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat,
                             int segments) = 0;
  /// A floor quad from corner a to corner b (z spread from a.z to b.z along y).
  virtual void draw_floor(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) = 0;

  // Lighting state.
  virtual void set_ambient(Rgb colour) = 0;
  virtual void define_point_light(int index, Vec3 position, double range, Rgb colour) = 0;
  virtual void enable_light(int index, bool on) = 0;

  // Drawing state.
  virtual void set_colour(Rgb colour) = 0;
  virtual void set_alpha(double alpha) = 0;  ///< 0 transparent to 1 opaque
  virtual void set_alpha_test(bool on) = 0;  ///< on: transparent texels are discarded
  virtual void set_font(std::string_view font) = 0;

  /// Text with its top-left corner at (x, y) of the current transform (plane z = 0).
  virtual void draw_text(double x, double y, std::string_view text) = 0;

  // 2D drawing on the screen plane.
  virtual void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) = 0;
  /// An image asset at (x, y), scaled (a negative x scale mirrors it), tinted.
  virtual void draw_image(int image, double x, double y, double x_scale, double y_scale,
                          Rgb tint) = 0;
  /// A screen's background art: image asset `image` stretched over the whole plane, its edge
  /// pixels carried on to the display's edges, opaque and untinted, under what follows.
  virtual void draw_background_image(int image) = 0;
};

}  // namespace trastes
