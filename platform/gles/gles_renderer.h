#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw_list.h"
#include "platform/gles/glyph_atlas.h"
#include "platform/gles/mesh.h"
#include "platform/gles/render_target.h"
#include "platform/gles/shape_shader.h"
#include "platform/gles/stage_layer.h"
#include "platform/gles/still_shapes.h"
#include "platform/gles/texture.h"
#include "platform/gles/texture_batch.h"
#include "platform/projection.h"
#include "platform/renderer.h"

namespace trastes {

/// The renderer on OpenGL ES 3.0. It needs the backend's GL context current whenever it is
/// made, used or destroyed. Frames are drawn offscreen and copied to the window's framebuffer
/// (framebuffer 0) at end_frame; the backend then swaps the buffers.
///
/// Transforms compose in the order they are given: each one applies to the shape after those
/// given before it. They move shapes and text; rectangles and images lie on the plane as given.
/// Lights stand where they are defined, in scene coordinates (lights 0 to kMaxLights - 1; other
/// numbers are ignored). Text and 2D drawing are never lit.
class GlesRenderer final : public Renderer {
 public:
  /// Whether the scene's textures load once the first frame shows (finish_loading()), or later,
  /// when their files have arrived (a page that loads its assets in stages:
  /// load_scene_textures()).
  enum class SceneTextures { kAtStart, kLater };

  /// Loads fonts/font0.ttf and images/N.png for each N of `images` (those the first frame draws,
  /// which then need not wait for their files) from `assets_dir`, each image with its mipmap
  /// levels where they lie beside it; throws std::runtime_error naming the first file that is
  /// missing or unreadable. The scene's textures, textures/N.png (those of kRequiredTextures,
  /// and whichever others are there), follow as `textures` says; other images load when they
  /// are first drawn.
  explicit GlesRenderer(std::filesystem::path assets_dir, std::span<const int> images = {},
                        SceneTextures textures = SceneTextures::kAtStart);
  /// Those files as `loading` has read and decoded them.
  class Loading;
  explicit GlesRenderer(Loading loading);
  /// Loads the scene's textures, which need not hold the first frame back: its first call begins
  /// decoding them in the background, and the first call after they are decoded uploads them (a
  /// draw that needs one first waits for them). A host calls it at every tick once the first
  /// frame shows, in time its frames leave free; it throws as the constructor does.
  void finish_loading();
  /// Loads the scene's textures put off at the start; throws as the constructor does.
  void load_scene_textures();
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  /// Images are drawn with this many of their pixels to a unit of the plane, so that they stay
  /// sharp on displays larger than the plane.
  static constexpr double kImagePixelsPerUnit = 2;

  /// The display's size in pixels; the backend calls it at start and on every resize.
  void set_display_size(DisplaySize size);
  DisplaySize display_size() const { return display_; }

  /// Draws a frame's list: cleared, in the state the list starts in, each of its commands. A
  /// scene drawn wholly in depth again and again, as the game screen's frames and the pictures
  /// between them are, has the shapes that stand still in it (StillShapes) drawn once into a
  /// layer at the frames' resolution, drawn again only when one of them changes or the frames'
  /// size, sampling or display does; each picture starts from the layer over its background
  /// colour, and only the other shapes are drawn over it.
  void draw(const DrawList& list);
  /// The last frame drawn (or the one being drawn), RGBA, top row first, at the display size
  /// (stretched as the window shows it where the frames are drawn at a lower resolution).
  std::vector<std::uint8_t> read_pixels(int& width, int& height);

  /// Frames from the next one on are drawn at `scale` of the display's pixels along each axis,
  /// kept between lowest_resolution_scale() and 1, and stretched with linear filtering onto the
  /// window: a machine too slow to fill its display at the screen's frame rate keeps the rate.
  void set_resolution_scale(double scale);
  /// Frames from the next one on are drawn multisampled (on, as at first) or with one sample a
  /// pixel, which costs a rasteriser on the CPU about half as much and leaves edges jagged.
  void set_multisampling(bool on) { multisampling_ = on; }
  /// The least scale on the display now: the plane keeps at least one pixel per unit.
  double lowest_resolution_scale() const;
  /// The size in pixels the frames are drawn at (a new scale counts from the next frame on).
  DisplaySize internal_size() const { return {target_.width(), target_.height()}; }
  /// Samples a pixel the frames are drawn with (a change counts from the next frame on).
  int samples() const { return target_.samples(); }

  /// Starts drawing over the last frame in display pixels (x right and y down from the
  /// display's top-left corner, bars included): the layers above the game, such as ads and the
  /// pause screen. Nothing of the plane's mapping applies; show() puts the result on the window.
  void begin_overlay();
  /// A filled rectangle of the overlay.
  void overlay_rectangle(double x, double y, double width, double height, Rgb colour, double alpha);
  /// Text of the overlay with its top-left corner at (x, y), `scale` times the font's size.
  void overlay_text(double x, double y, double scale, std::string_view text, Rgb colour);
  /// The width of `text` in the overlay at `scale`, in pixels.
  double overlay_text_width(double scale, std::string_view text);
  /// Copies the frame, with its overlay, to the window again.
  void show();
  /// With `on`, a host that draws an overlay over every frame and shows it with show() has
  /// end_frame() leave the frame off the window: the copy, and on a large display its stretch,
  /// then happens once a frame rather than twice.
  void set_shown_by_overlay(bool on) { shown_by_overlay_ = on; }

  /// The GL draw calls of the last frame ended, from its begin_frame to its end_frame (the
  /// overlay over it not included).
  int draw_calls_last_frame() const { return draw_calls_last_frame_; }

  void begin_frame(Rgb background) override;
  void end_frame() override;
  /// A picture between frames comes slid in its list: nothing here slides, and what does never
  /// joins the layer of the still shapes.
  void set_glide(GlideRate rate) override { glide_ = rate; }

  void start_3d() override;
  void end_3d() override;
  void set_perspective(bool on) override { perspective_ = on; }
  void set_lighting(bool on) override { lighting_ = on; }
  void set_smooth_shading(bool on) override { smooth_ = on; }
  void set_camera(Vec3 eye, Vec3 target, Vec3 up) override;

  void transform_reset() override { transform_ = glm::mat4(1.0f); }
  void transform_translate(double x, double y, double z) override;
  void transform_rotate_x(double degrees) override;

  void draw_box(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) override;
  void draw_cylinder(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat,
                     int segments) override;
  void draw_floor(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) override;

  void set_ambient(Rgb colour) override;
  void define_point_light(int index, Vec3 position, double range, Rgb colour) override;
  void enable_light(int index, bool on) override;

  void set_colour(Rgb colour) override { colour_ = colour; }
  void set_alpha(double alpha) override { alpha_ = static_cast<float>(alpha); }
  void set_alpha_test(bool on) override { alpha_test_ = on; }
  void set_font(std::string_view font) override;

  void draw_text(double x, double y, std::string_view text) override;

  void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) override;
  void draw_image(int image, double x, double y, double x_scale, double y_scale, Rgb tint) override;
  void draw_background_image(int image) override;

 private:
  struct PointLight {
    bool defined = false;
    bool on = false;
    glm::vec3 position{0.0f};
    float range = 1;
    glm::vec3 colour{1.0f};
  };
  struct Font {
    GlyphAtlas atlas;
    GlTexture texture;
  };
  // A font's glyphs and the texture they are uploaded from.
  struct FontImage {
    GlyphAtlas atlas;
    TextureImage image;
  };
  static FontImage font_image(GlyphAtlas atlas);
  // Uploads `font` as the font named `name`.
  Font& add_font(std::string_view name, FontImage font);
  // One draw's inputs beyond the drawing state.
  struct DrawInput {
    const glm::mat4* projection;
    glm::mat4 model;
    glm::mat3 normal_matrix;
    GLuint texture;
    glm::vec2 uv_scale;
    bool lit;
    glm::vec4 colour;
    glm::vec4 eye{0, 0, 1, 0};  // see ShapeShader's u_eye
  };

  // What a replay of a list does: draw it whole; only collect its shapes (into shapes_); draw
  // only its still shapes (into the layer), or only the others (over the layer).
  enum class Pass { kWhole, kCollect, kStill, kMoving };
  // Whether the shape about to be drawn is drawn in this pass (and collects it where that is
  // the pass).
  bool admitted(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat,
                int segments);
  // The frames as they are drawn now, as the layer is drawn for them.
  StageLayer::Frames frames() const;
  // The lights as the shader takes them now.
  ShaderLights shader_lights() const;

  // The projection shapes and text use now: the camera's, or the plane's.
  const glm::mat4& scene_projection() const;
  // Draws from now on into the plane's rectangle, clipped to it (on), or onto the whole display.
  void draw_on_plane(bool on);
  // Binds the shader for the shading mode, sends `in`, and binds its texture.
  void prepare(const DrawInput& in);
  /// Lays `text` out from (x, y) into text_vertices_, `scale` times the font's size.
  void layout_text(float x, float y, float scale, std::string_view text);
  void draw_flat_quad(glm::vec2 corner, glm::vec2 size, GLuint texture, glm::vec4 colour);
  // Whether a shape with these corners, placed in the scene by `model`, cannot be seen.
  bool out_of_view(const glm::mat4& model, std::span<const glm::vec3> corners) const;
  GLuint texture_id(int number);
  const GlTexture& image_texture(int image);
  // Where the lit surfaces are seen from, as the shader takes it.
  glm::vec4 viewer() const;
  const GpuMesh& cylinder_mesh(int segments);
  glm::vec4 drawing_colour() const;
  void update_camera();
  // Sizes the target to the display at the resolution scale, with the samples asked for.
  void size_target();

  std::filesystem::path assets_;
  DisplaySize display_;
  std::array<GLint, 4> plane_viewport_{};  // left, bottom, width, height of the plane's pixels
  bool on_plane_ = false;                  // drawing into plane_viewport_ now, clipped to it
  RenderTarget target_;
  double resolution_scale_ = 1;  // asked for; the target keeps it within the display's limits
  bool multisampling_ = true;    // asked for; the target has it where the GL offers it
  bool shown_by_overlay_ = false;
  // Each compiled when first drawn with, or with the scene's textures (which the game screen
  // needs anyway): a software GL takes tens of milliseconds over each, and the first menu draws
  // with one of them only.
  std::optional<ShapeShader> smooth_shader_;
  std::optional<ShapeShader> flat_shader_;
  ShapeShader& shader(bool smooth);
  const ShapeShader* current_shader_ = nullptr;
  GLuint bound_texture_ = 0;
  DrawCallCount draw_calls_;  // since the frame began
  int draw_calls_last_frame_ = 0;
  Pass pass_ = Pass::kWhole;
  StillShapes still_shapes_;
  std::vector<DrawnShape> shapes_;  // of the list being drawn, in the order drawn
  std::vector<char> still_;         // for each of shapes_, whether it lies in the layer
  std::size_t next_shape_ = 0;      // of the pass under way
  StageLayer layer_{draw_calls_};
  GpuMesh box_;
  GpuMesh floor_;
  GpuMesh square_;
  std::map<int, GpuMesh> cylinders_;
  // Text, and the background image's quad.
  StreamMesh text_mesh_{draw_calls_};
  std::vector<Vertex> text_vertices_;
  GlTexture white_;
  std::map<int, GlTexture> textures_;
  bool scene_decode_due_ = false;      // the scene's textures are to be decoded at finish_loading
  std::vector<int> decoding_numbers_;  // the scene's textures being decoded
  std::unique_ptr<TextureBatch> decoding_textures_;  // and their decoding, until uploaded
  // Begins decoding the scene's textures.
  void decode_scene_textures();
  // Uploads the scene's textures once decoded, waiting for them where `wait`, and begins their
  // decoding first where it is due.
  void take_scene_textures(bool wait);
  // The sharpest anisotropic filtering the scene's textures get (1: none offered).
  float anisotropy_ = 1;
  std::map<int, GlTexture> images_;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  Font* font_ = nullptr;

  // Drawing state.
  bool in_3d_ = false;
  bool perspective_ = false;
  bool lighting_ = false;
  bool smooth_ = true;
  bool has_camera_ = false;
  CameraView camera_;
  glm::mat4 camera_projection_{1.0f};
  glm::mat4 plane_projection_{1.0f};
  glm::mat4 display_projection_{1.0f};  // display pixels, top-left origin
  glm::mat4 transform_{1.0f};
  GlideRate glide_{};
  Rgb colour_ = kWhite;
  float alpha_ = 1;
  bool alpha_test_ = false;
  glm::vec3 ambient_{0.0f};
  std::array<PointLight, kMaxLights> lights_{};
  // Grows at each change of the ambient colour or a light; each shader remembers the version it
  // was last sent.
  unsigned lights_version_ = 1;
};

/// The files a renderer starts with (see GlesRenderer's first constructor), read and decoded with
/// no GL context, each beside the others, from the moment it is made: begun as soon as the assets
/// folder is known, the work runs while the window opens. Its errors come out of the renderer
/// made with it.
class GlesRenderer::Loading {
 public:
  Loading(std::filesystem::path assets_dir, std::span<const int> images,
          SceneTextures textures = SceneTextures::kAtStart);

 private:
  friend class GlesRenderer;
  using Decoding = std::vector<std::pair<int, std::shared_future<TextureImage>>>;
  std::filesystem::path assets_;
  SceneTextures textures_;
  Decoding images_;
  std::future<FontImage> font_;
};

}  // namespace trastes
