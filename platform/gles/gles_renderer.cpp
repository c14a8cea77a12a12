#include "platform/gles/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/gles/mipmap_levels.h"
#include "platform/gles/view_frustum.h"
#include "platform/side_by_side.h"
#include "platform/texture_numbers.h"

namespace trastes {
namespace {

// The highest texture number: the ones present besides the required ones are loaded as well.
constexpr int kLastTexture = *std::max_element(kRequiredTextures.begin(), kRequiredTextures.end());
constexpr const char* kDefaultFont = "font0";
// The plane's depth range when it is drawn flat: larger z lies nearer the viewer.
constexpr float kPlaneDepth = 4000;
// EXT_texture_filter_anisotropic (in WebGL 2 and most GL ES drivers, in neither core).
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
// Sharp enough for the neck seen at a grazing angle down its length.
constexpr float kWantedAnisotropy = 8;
// The textures seen at grazing angles, along the neck: the rails, the fret bars and the neck.
// The others face the camera, where the filtering would cost without showing.
constexpr std::array kGrazingTextures = {0, 7, 8};

glm::vec3 to_vec3(Vec3 v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

glm::vec3 to_vec3(Rgb c) { return glm::vec3(c.r, c.g, c.b) / 255.0f; }

// Image N is N.png, or N.jpg where a phone's copy of the assets has it in JPEG (which stb_image
// reads as well).
std::filesystem::path numbered(const std::filesystem::path& folder, int number) {
  std::filesystem::path jpeg = folder / (std::to_string(number) + ".jpg");
  if (std::filesystem::exists(jpeg)) return jpeg;
  return folder / (std::to_string(number) + ".png");
}

// The matrix that turns the normals of a unit mesh stretched by `s` (one factor per axis) into
// the stretched shape's outward normals: the inverse transpose of diag(s), scaled by |det| so
// that a flat axis (a factor of 0) still leaves the faces across it a normal.
glm::mat3 stretched_normals(glm::vec3 s) {
  const float sign = (s.x < 0 ? -1.0f : 1.0f) * (s.y < 0 ? -1.0f : 1.0f) * (s.z < 0 ? -1.0f : 1.0f);
  return glm::mat3(glm::vec3(s.y * s.z * sign, 0, 0), glm::vec3(0, s.x * s.z * sign, 0),
                   glm::vec3(0, 0, s.x * s.y * sign));
}

using Decoding = std::vector<std::pair<int, std::shared_future<TextureImage>>>;

std::filesystem::path font_file(const std::filesystem::path& assets, std::string_view font) {
  return assets / "fonts" / (std::string(font) + ".ttf");
}

// Starts decoding folder/N.png with its levels for each N of `numbers`, each beside the others.
Decoding decode_side_by_side(const std::filesystem::path& folder, std::span<const int> numbers) {
  Decoding decoding;
  for (const int n : numbers) {
    decoding.emplace_back(n, std::async(kSideBySide, decode_texture, numbered(folder, n)).share());
  }
  return decoding;
}

// The scene's textures in `folder`: the required ones, and whichever others are there.
std::vector<int> scene_textures(const std::filesystem::path& folder) {
  std::vector<int> numbers;
  for (int n = 0; n <= kLastTexture; ++n) {
    const bool required =
        std::find(kRequiredTextures.begin(), kRequiredTextures.end(), n) != kRequiredTextures.end();
    if (required || std::filesystem::exists(numbered(folder, n))) numbers.push_back(n);
  }
  return numbers;
}

glm::mat4 place(glm::vec3 corner, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), corner), size);
}

// The corners of the unit cube, which holds the box and every cylinder.
const std::array<glm::vec3, 8> kCubeCorners = {
    glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(1, 1, 0),
    glm::vec3(0, 0, 1), glm::vec3(1, 0, 1), glm::vec3(0, 1, 1), glm::vec3(1, 1, 1)};
// The corners of the floor quad, as unit_floor lays them.
const std::array<glm::vec3, 4> kFloorCorners = {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0),
                                                glm::vec3(1, 1, 1), glm::vec3(0, 1, 1)};

// True on Mesa's rasterizers that run on the CPU. Anisotropic filtering there costs about ten
// milliseconds a frame for the neck alone, a third of the game screen's frame, against next to
// nothing on a GPU.
bool software_rasterizer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  for (const std::string_view software : {"llvmpipe", "softpipe"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// The anisotropy the grazing textures are filtered with: 1 where the GL lacks the extension or
// draws in software.
float best_anisotropy() {
  if (software_rasterizer()) return 1;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (name && std::string_view(name).ends_with("texture_filter_anisotropic")) {
      GLfloat most = 1;
      glGetFloatv(kMaxTextureMaxAnisotropy, &most);
      return std::clamp(most, 1.0f, kWantedAnisotropy);
    }
  }
  return 1;
}

}  // namespace

GlesRenderer::Loading::Loading(std::filesystem::path assets_dir, std::span<const int> images,
                               SceneTextures textures)
    : assets_(std::move(assets_dir)),
      textures_(textures),
      images_(decode_side_by_side(assets_ / "images", images)),
      font_(std::async(kSideBySide, [file = font_file(assets_, kDefaultFont)] {
        return font_image(GlyphAtlas(file));
      })) {}

GlesRenderer::GlesRenderer(std::filesystem::path assets_dir, std::span<const int> images,
                           SceneTextures textures)
    : GlesRenderer(Loading(std::move(assets_dir), images, textures)) {}

// The files are uploaded here, on the GL context's thread, as their decoding ends.
GlesRenderer::GlesRenderer(Loading loading)
    : assets_(std::move(loading.assets_)),
      target_(display_.width_px, display_.height_px),
      box_(unit_box(), draw_calls_),
      floor_(unit_floor(), draw_calls_),
      square_(unit_square(), draw_calls_),
      white_(RgbaImage{1, 1, {255, 255, 255, 255}}, TextureWrap::kRepeat),
      scene_decode_due_(loading.textures_ == SceneTextures::kAtStart),
      anisotropy_(best_anisotropy()) {
  font_ = &add_font(kDefaultFont, loading.font_.get());
  // The images last: the largest of them takes longer to decode than the font. Each decoded copy
  // goes as soon as the GL has its own.
  for (auto& [n, image] : loading.images_) {
    images_.emplace(n, GlTexture(image.get(), TextureWrap::kClampToEdge));
    image = {};
  }
  plane_projection_ = glm::ortho(0.0f, static_cast<float>(kPlaneWidth),
                                 static_cast<float>(kPlaneHeight), 0.0f, -kPlaneDepth, kPlaneDepth);
}

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::finish_loading() { take_scene_textures(false); }

void GlesRenderer::load_scene_textures() {
  decode_scene_textures();
  take_scene_textures(true);
}

void GlesRenderer::decode_scene_textures() {
  const std::filesystem::path folder = assets_ / "textures";
  decoding_numbers_ = scene_textures(folder);
  std::vector<std::filesystem::path> files;
  for (const int n : decoding_numbers_) files.push_back(numbered(folder, n));
  decoding_textures_ = std::make_unique<TextureBatch>(std::move(files));
}

void GlesRenderer::take_scene_textures(bool wait) {
  if (std::exchange(scene_decode_due_, false)) decode_scene_textures();
  if (!decoding_textures_ || !(wait || decoding_textures_->done())) return;
  std::vector<TextureImage> images = std::exchange(decoding_textures_, nullptr)->take();
  shader(true);
  shader(false);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = decoding_numbers_[i];
    const GlTexture& texture =
        textures_.insert_or_assign(n, GlTexture(images[i], TextureWrap::kRepeat)).first->second;
    images[i] = {};
    // Without it the grain of the grazing textures blurs into the mipmaps' average far down the
    // neck, and shimmers as the fret bars move.
    if (anisotropy_ > 1 &&
        std::find(kGrazingTextures.begin(), kGrazingTextures.end(), n) != kGrazingTextures.end()) {
      glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy_);
    }
    bound_texture_ = texture.id();
  }
}

void GlesRenderer::set_display_size(DisplaySize size) {
  display_ = {std::max(1, size.width_px), std::max(1, size.height_px)};
  size_target();
  display_projection_ = glm::ortho(0.0f, static_cast<float>(display_.width_px),
                                   static_cast<float>(display_.height_px), 0.0f, -1.0f, 1.0f);
  update_camera();
}

std::vector<std::uint8_t> GlesRenderer::read_pixels(int& width, int& height) {
  width = display_.width_px;
  height = display_.height_px;
  return target_.read(width, height);
}

void GlesRenderer::set_resolution_scale(double scale) { resolution_scale_ = scale; }

double GlesRenderer::lowest_resolution_scale() const {
  return std::min(1.0, kPlaneWidth / letterbox(display_).width);
}

void GlesRenderer::size_target() {
  const double scale = std::clamp(resolution_scale_, lowest_resolution_scale(), 1.0);
  // Rounded up, so that the plane never gets fewer pixels than it has units; the tolerance keeps
  // a product that should be whole from rounding up past it.
  const auto scaled = [scale](int pixels) {
    return static_cast<int>(std::ceil(pixels * scale - 1e-6));
  };
  target_.resize(scaled(display_.width_px), scaled(display_.height_px));
  target_.set_multisampled(multisampling_);
}

void GlesRenderer::draw(const DrawList& list) {
  draw_calls_.calls = 0;
  if (!drawn_in_depth(list)) {
    still_shapes_.forget();
    replay(list, *this);
    return;
  }
  const auto replay_in = [this, &list](Pass pass) {
    struct Whole {
      Pass& pass;
      ~Whole() { pass = Pass::kWhole; }
    } afterwards{pass_};
    pass_ = pass;
    next_shape_ = 0;
    replay(list, *this);
  };
  shapes_.clear();
  replay_in(Pass::kCollect);
  const StillShapes::Use use = still_shapes_.take(shapes_, still_);
  if (use == StillShapes::Use::kNone) {
    replay(list, *this);
    return;
  }
  size_target();
  if (use == StillShapes::Use::kRedraw || !layer_.holds(frames())) replay_in(Pass::kStill);
  replay_in(Pass::kMoving);
}

StageLayer::Frames GlesRenderer::frames() const {
  return {target_.width(), target_.height(), target_.samples(), display_};
}

bool GlesRenderer::admitted(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h_repeat,
                            double v_repeat, int segments) {
  switch (pass_) {
    case Pass::kWhole:
      return true;
    case Pass::kCollect: {
      DrawnShape& drawn = shapes_.emplace_back();
      DrawCommand& c = drawn.shape;
      c.op = op;
      c.a = a;
      c.b = b;
      c.texture = texture;
      c.h_repeat = h_repeat;
      c.v_repeat = v_repeat;
      c.segments = segments;
      c.colour = colour_;
      c.alpha = alpha_;
      c.alpha_test = alpha_test_;
      c.glide = glide_;
      drawn.transform = transform_;
      drawn.through_camera = &scene_projection() == &camera_projection_;
      if (drawn.through_camera) drawn.camera = camera_;
      drawn.smooth = smooth_;
      drawn.lit = lighting_;
      if (lighting_) drawn.lights = shader_lights();
      return false;
    }
    case Pass::kStill:
    case Pass::kMoving:
      break;
  }
  const bool still = next_shape_ < still_.size() && still_[next_shape_] != 0;
  ++next_shape_;
  return still == (pass_ == Pass::kStill);
}

void GlesRenderer::begin_frame(Rgb background) {
  glide_ = {};
  if (pass_ == Pass::kCollect) return;
  // A layered picture counts its layer's drawing, where it was drawn again, with its own.
  if (pass_ == Pass::kWhole) draw_calls_.calls = 0;
  // A new scale or sampling takes effect here, so that the last frame stays whole until then:
  // the pause screen is drawn over it.
  size_target();
  target_.bind();
  // The whole display takes the background: the camera's view and the screens' background art
  // reach its edges, around the plane's rectangle.
  draw_on_plane(false);
  const glm::vec3 bg = to_vec3(background);
  glDepthMask(GL_TRUE);
  if (pass_ == Pass::kMoving) {
    layer_.lay(bg);
    current_shader_ = nullptr;
  } else {
    // The still shapes are drawn over nothing: each picture lays them over its own background.
    const float cover = pass_ == Pass::kStill ? 0.0f : 1.0f;
    glClearColor(bg.r * cover, bg.g * cover, bg.b * cover, cover);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The plane's rectangle of the display, on the target that the display is drawn into.
  const Viewport vp = letterbox(display_);
  const double x_scale = static_cast<double>(target_.width()) / display_.width_px;
  const double y_scale = static_cast<double>(target_.height()) / display_.height_px;
  const auto left = static_cast<GLint>(std::lround(vp.x * x_scale));
  const auto top = static_cast<GLint>(std::lround(vp.y * y_scale));
  const auto width = static_cast<GLint>(std::lround((vp.x + vp.width) * x_scale)) - left;
  const auto height = static_cast<GLint>(std::lround((vp.y + vp.height) * y_scale)) - top;
  const GLint bottom = target_.height() - (top + height);
  plane_viewport_ = {left, bottom, width, height};

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The camera's view is mirrored and floor quads are seen from either side: nothing is culled.
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glActiveTexture(GL_TEXTURE0);
  if (in_3d_) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

void GlesRenderer::end_frame() {
  if (pass_ == Pass::kCollect) return;
  draw_on_plane(false);  // the plane's scissor would clip the copy
  if (pass_ == Pass::kStill) {
    layer_.keep(target_.framebuffer(), frames());
    target_.bind();
    return;
  }
  draw_calls_last_frame_ = draw_calls_.calls;
  if (!shown_by_overlay_) show();
}

void GlesRenderer::start_3d() {
  in_3d_ = true;
  glEnable(GL_DEPTH_TEST);
}

void GlesRenderer::end_3d() {
  in_3d_ = false;
  glDisable(GL_DEPTH_TEST);
}

void GlesRenderer::set_camera(Vec3 eye, Vec3 target, Vec3 up) {
  camera_ = {eye, target, up};
  has_camera_ = true;
  update_camera();
}

void GlesRenderer::update_camera() {
  if (!has_camera_) return;
  camera_projection_ = glm::make_mat4(view_projection(camera_, display_).data());
}

const glm::mat4& GlesRenderer::scene_projection() const {
  return in_3d_ && perspective_ && has_camera_ ? camera_projection_ : plane_projection_;
}

void GlesRenderer::transform_translate(double x, double y, double z) {
  const glm::vec3 offset(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  transform_ = glm::translate(glm::mat4(1.0f), offset) * transform_;
}

void GlesRenderer::transform_rotate_x(double degrees) {
  // (x, y, z) -> (x, y cos a + z sin a, z cos a - y sin a): +z turns toward +y.
  const double a = degrees * std::acos(-1.0) / 180;
  const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  glm::mat4 rotation(1.0f);
  rotation[1] = glm::vec4(0, c, -s, 0);
  rotation[2] = glm::vec4(0, s, c, 0);
  transform_ = rotation * transform_;
}

glm::vec4 GlesRenderer::viewer() const {
  if (&scene_projection() == &camera_projection_) return {to_vec3(camera_.eye), 1};
  return {0, 0, 1, 0};  // the plane seen straight on, from in front
}

glm::vec4 GlesRenderer::drawing_colour() const { return glm::vec4(to_vec3(colour_), alpha_); }

bool GlesRenderer::out_of_view(const glm::mat4& model, std::span<const glm::vec3> corners) const {
  return outside_view(scene_projection() * model, corners);
}

void GlesRenderer::draw_box(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) {
  if (!admitted(DrawCommand::Op::kBox, a, b, texture, h_repeat, v_repeat, 0)) return;
  const glm::vec3 size = to_vec3(b) - to_vec3(a);
  const glm::mat4 model = transform_ * place(to_vec3(a), size);
  if (out_of_view(model, kCubeCorners)) return;
  prepare({&scene_projection(), model, glm::mat3(transform_) * stretched_normals(size),
           texture_id(texture), glm::vec2(h_repeat, v_repeat), lighting_, drawing_colour(),
           viewer()});
  // A box of no height is its top face alone: its bottom lies in the same place and would
  // otherwise fight it for the pixels.
  if (a.z == b.z) {
    box_.draw_top();
  } else {
    box_.draw();
  }
}

void GlesRenderer::draw_cylinder(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat,
                                 int segments) {
  if (!admitted(DrawCommand::Op::kCylinder, a, b, texture, h_repeat, v_repeat, segments)) return;
  const glm::vec3 size = to_vec3(b) - to_vec3(a);
  const glm::mat4 model = transform_ * place(to_vec3(a), size);
  if (out_of_view(model, kCubeCorners)) return;
  const GpuMesh& mesh = cylinder_mesh(segments);
  prepare({&scene_projection(), model, glm::mat3(transform_) * stretched_normals(size),
           texture_id(texture), glm::vec2(h_repeat, v_repeat), lighting_, drawing_colour(),
           viewer()});
  if (a.z == b.z) {
    mesh.draw_top();
  } else {
    mesh.draw();
  }
}

void GlesRenderer::draw_floor(Vec3 a, Vec3 b, int texture, double h_repeat, double v_repeat) {
  if (!admitted(DrawCommand::Op::kFloor, a, b, texture, h_repeat, v_repeat, 0)) return;
  const glm::vec3 size = to_vec3(b) - to_vec3(a);
  const glm::mat4 model = transform_ * place(to_vec3(a), size);
  if (out_of_view(model, kFloorCorners)) return;
  // The quad faces up (+z) whichever way its corners run: its normal is (0, -dz, dy) turned
  // to have a positive z.
  glm::vec3 normal(0, -size.z, size.y);
  if (size.y < 0) normal = -normal;
  if (size.y == 0) normal = glm::vec3(0, 0, 1);
  const glm::mat3 normals(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), normal);
  prepare({&scene_projection(), model, glm::mat3(transform_) * normals, texture_id(texture),
           glm::vec2(h_repeat, v_repeat), lighting_, drawing_colour(), viewer()});
  floor_.draw();
}

void GlesRenderer::set_ambient(Rgb colour) {
  ambient_ = to_vec3(colour);
  ++lights_version_;
}

void GlesRenderer::define_point_light(int index, Vec3 position, double range, Rgb colour) {
  if (index < 0 || index >= kMaxLights) return;
  PointLight& light = lights_[static_cast<std::size_t>(index)];
  light.defined = true;
  light.position = to_vec3(position);
  light.range = static_cast<float>(range);
  light.colour = to_vec3(colour);
  ++lights_version_;
}

void GlesRenderer::enable_light(int index, bool on) {
  if (index < 0 || index >= kMaxLights) return;
  lights_[static_cast<std::size_t>(index)].on = on;
  ++lights_version_;
}

ShaderLights GlesRenderer::shader_lights() const {
  ShaderLights lights;
  lights.ambient = ambient_;
  for (const PointLight& light : lights_) {
    if (!light.defined || !light.on) continue;
    const auto i = static_cast<std::size_t>(lights.count++);
    lights.position_range[i] = glm::vec4(light.position, light.range);
    lights.colour[i] = light.colour;
  }
  return lights;
}

void GlesRenderer::set_font(std::string_view font) {
  const auto it = fonts_.find(font);
  font_ = it != fonts_.end() ? it->second.get()
                             : &add_font(font, font_image(GlyphAtlas(font_file(assets_, font))));
}

GlesRenderer::FontImage GlesRenderer::font_image(GlyphAtlas atlas) {
  RgbaImage base{atlas.width(), atlas.height(), {}};
  base.pixels.reserve(atlas.coverage().size() * 4);
  for (const std::uint8_t c : atlas.coverage())
    base.pixels.insert(base.pixels.end(), {255, 255, 255, c});
  std::vector<RgbaImage> levels = mipmap_levels(base);
  return {std::move(atlas), {std::move(base), std::move(levels)}};
}

GlesRenderer::Font& GlesRenderer::add_font(std::string_view name, FontImage font) {
  GlTexture texture(font.image, TextureWrap::kClampToEdge);
  auto added = std::make_unique<Font>(Font{std::move(font.atlas), std::move(texture)});
  Font& kept = *added;
  fonts_.emplace(std::string(name), std::move(added));
  bound_texture_ = kept.texture.id();
  return kept;
}

void GlesRenderer::layout_text(float ox, float oy, float scale, std::string_view text) {
  text_vertices_.clear();
  for (const GlyphQuad& q : font_->atlas.layout(text)) {
    const float x0 = ox + q.x0 * scale, x1 = ox + q.x1 * scale;
    const float y0 = oy + q.y0 * scale, y1 = oy + q.y1 * scale;
    const Vertex corners[4] = {{{x0, y0, 0}, {0, 0, 1}, {q.u0, q.v0}},
                               {{x1, y0, 0}, {0, 0, 1}, {q.u1, q.v0}},
                               {{x1, y1, 0}, {0, 0, 1}, {q.u1, q.v1}},
                               {{x0, y1, 0}, {0, 0, 1}, {q.u0, q.v1}}};
    for (const int i : {0, 1, 2, 0, 2, 3}) text_vertices_.push_back(corners[i]);
  }
}

void GlesRenderer::draw_text(double x, double y, std::string_view text) {
  layout_text(static_cast<float>(x), static_cast<float>(y), 1, text);
  if (text_vertices_.empty()) return;
  prepare({&scene_projection(), transform_, glm::mat3(1.0f), font_->texture.id(), glm::vec2(1, 1),
           false, drawing_colour()});
  text_mesh_.draw(text_vertices_);
}

void GlesRenderer::begin_overlay() {
  target_.bind();
  draw_on_plane(false);
  glDisable(GL_DEPTH_TEST);
}

void GlesRenderer::overlay_rectangle(double x, double y, double width, double height, Rgb colour,
                                     double alpha) {
  prepare({&display_projection_,
           place({static_cast<float>(x), static_cast<float>(y), 0},
                 {static_cast<float>(width), static_cast<float>(height), 1}),
           glm::mat3(1.0f), white_.id(), glm::vec2(1, 1), false,
           glm::vec4(to_vec3(colour), static_cast<float>(alpha))});
  square_.draw();
}

void GlesRenderer::overlay_text(double x, double y, double scale, std::string_view text,
                                Rgb colour) {
  layout_text(static_cast<float>(x), static_cast<float>(y), static_cast<float>(scale), text);
  if (text_vertices_.empty()) return;
  prepare({&display_projection_, glm::mat4(1.0f), glm::mat3(1.0f), font_->texture.id(),
           glm::vec2(1, 1), false, glm::vec4(to_vec3(colour), 1)});
  text_mesh_.draw(text_vertices_);
}

double GlesRenderer::overlay_text_width(double scale, std::string_view text) {
  double right = 0;
  for (const GlyphQuad& q : font_->atlas.layout(text)) right = std::max(right, double(q.x1));
  return right * scale;
}

void GlesRenderer::show() {
  // A textured quad, not a framebuffer blit: a software GL compiles a shader of its own for its
  // first blit, which held the first menu back by some 50 ms, where the quad's shader is the one
  // every frame has used. The target's alpha is 1 throughout (cleared so, and blended so), so
  // blending and the alpha test leave the copy as it is.
  target_.resolve();
  draw_on_plane(false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, display_.width_px, display_.height_px);
  // The texture's bottom row first: the quad is turned upside down.
  const auto w = static_cast<float>(display_.width_px);
  const auto h = static_cast<float>(display_.height_px);
  prepare({&display_projection_, place({0, h, 0}, {w, -h, 1}), glm::mat3(1.0f),
           target_.colour_texture(), glm::vec2(1, 1), false, glm::vec4(1)});
  square_.draw();
  target_.bind();
}

void GlesRenderer::draw_flat_quad(glm::vec2 corner, glm::vec2 size, GLuint texture,
                                  glm::vec4 colour) {
  prepare({&plane_projection_, place(glm::vec3(corner, 0), glm::vec3(size, 1)), glm::mat3(1.0f),
           texture, glm::vec2(1, 1), false, colour});
  square_.draw();
}

void GlesRenderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  const auto left = static_cast<float>(std::min(x1, x2));
  const auto top = static_cast<float>(std::min(y1, y2));
  const auto width = static_cast<float>(std::abs(x2 - x1));
  const auto height = static_cast<float>(std::abs(y2 - y1));
  const glm::vec4 colour = drawing_colour();
  // 2D shapes lie on the plane whatever the 3D state: no depth test.
  if (in_3d_) glDisable(GL_DEPTH_TEST);
  if (!outline || width <= 2 || height <= 2) {
    draw_flat_quad({left, top}, {width, height}, white_.id(), colour);
  } else {
    draw_flat_quad({left, top}, {width, 1}, white_.id(), colour);
    draw_flat_quad({left, top + height - 1}, {width, 1}, white_.id(), colour);
    draw_flat_quad({left, top + 1}, {1, height - 2}, white_.id(), colour);
    draw_flat_quad({left + width - 1, top + 1}, {1, height - 2}, white_.id(), colour);
  }
  if (in_3d_) glEnable(GL_DEPTH_TEST);
}

const GlTexture& GlesRenderer::image_texture(int image) {
  auto it = images_.find(image);
  if (it == images_.end()) {
    it = images_
             .emplace(image,
                      load_texture(numbered(assets_ / "images", image), TextureWrap::kClampToEdge))
             .first;
  }
  return it->second;
}

void GlesRenderer::draw_image(int image, double x, double y, double x_scale, double y_scale,
                              Rgb tint) {
  const GlTexture& texture = image_texture(image);
  const glm::vec2 size(static_cast<float>(texture.width() * x_scale / kImagePixelsPerUnit),
                       static_cast<float>(texture.height() * y_scale / kImagePixelsPerUnit));
  const glm::vec2 corner = glm::vec2(static_cast<float>(x), static_cast<float>(y)) - size / 2.0f;
  if (in_3d_) glDisable(GL_DEPTH_TEST);
  draw_flat_quad(corner, size, texture.id(), glm::vec4(to_vec3(tint), alpha_));
  if (in_3d_) glEnable(GL_DEPTH_TEST);
}

void GlesRenderer::draw_background_image(int image) {
  const GlTexture& texture = image_texture(image);
  // The plane's rectangle on the display takes the whole image; beyond it the texture's clamped
  // edges reach the display's edges.
  const Viewport vp = letterbox(display_);
  const auto w = static_cast<float>(display_.width_px), h = static_cast<float>(display_.height_px);
  const float u0 = static_cast<float>(-vp.x / vp.width), v0 = static_cast<float>(-vp.y / vp.height);
  const float u1 = static_cast<float>((w - vp.x) / vp.width);
  const float v1 = static_cast<float>((h - vp.y) / vp.height);
  const Vertex corners[4] = {{{0, 0, 0}, {0, 0, 1}, {u0, v0}},
                             {{w, 0, 0}, {0, 0, 1}, {u1, v0}},
                             {{w, h, 0}, {0, 0, 1}, {u1, v1}},
                             {{0, h, 0}, {0, 0, 1}, {u0, v1}}};
  text_vertices_.clear();
  for (const int i : {0, 1, 2, 0, 2, 3}) text_vertices_.push_back(corners[i]);

  if (in_3d_) glDisable(GL_DEPTH_TEST);
  prepare({&display_projection_, glm::mat4(1.0f), glm::mat3(1.0f), texture.id(), glm::vec2(1, 1),
           false, glm::vec4(1)});
  text_mesh_.draw(text_vertices_);
  if (in_3d_) glEnable(GL_DEPTH_TEST);
}

void GlesRenderer::draw_on_plane(bool on) {
  if (on) {
    const auto& [left, bottom, width, height] = plane_viewport_;
    glViewport(left, bottom, width, height);
    glScissor(left, bottom, width, height);
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target_.width(), target_.height());
  }
  on_plane_ = on;
}

GLuint GlesRenderer::texture_id(int number) {
  if (number == kNoTexture) return white_.id();
  take_scene_textures(true);
  auto it = textures_.find(number);
  if (it == textures_.end()) {
    it = textures_
             .emplace(number,
                      load_texture(numbered(assets_ / "textures", number), TextureWrap::kRepeat))
             .first;
    bound_texture_ = it->second.id();
  }
  return it->second.id();
}

const GpuMesh& GlesRenderer::cylinder_mesh(int segments) {
  segments = std::clamp(segments, kMinSegments, kMaxSegments);
  auto it = cylinders_.find(segments);
  if (it == cylinders_.end()) {
    it = cylinders_.try_emplace(segments, unit_cylinder(segments), draw_calls_).first;
  }
  return it->second;
}

ShapeShader& GlesRenderer::shader(bool smooth) {
  std::optional<ShapeShader>& made = smooth ? smooth_shader_ : flat_shader_;
  if (!made) {
    made.emplace(smooth);
    // Its making left it bound.
    current_shader_ = &*made;
  }
  return *made;
}

void GlesRenderer::prepare(const DrawInput& in) {
  // Flat drawing keeps to the plane's rectangle, as the screens are laid out; the camera's view
  // and what is drawn in display pixels reach the display's edges.
  if (const bool flat = in.projection == &plane_projection_; flat != on_plane_) {
    draw_on_plane(flat);
  }
  ShapeShader& shader = this->shader(smooth_);
  if (current_shader_ != &shader) {
    glUseProgram(shader.program.id());
    current_shader_ = &shader;
  }
  ShapeShader::Sent& sent = shader.sent;
  if (in.lit && sent.lights_version != lights_version_) {
    const ShaderLights lights = shader_lights();
    glUniform3fv(shader.ambient, 1, glm::value_ptr(lights.ambient));
    glUniform1i(shader.light_count, lights.count);
    glUniform4fv(shader.light_position_range, kMaxLights, glm::value_ptr(lights.position_range[0]));
    glUniform3fv(shader.light_colour, kMaxLights, glm::value_ptr(lights.colour[0]));
    sent.lights_version = lights_version_;
  }
  if (sent.view_projection != *in.projection) {
    glUniformMatrix4fv(shader.view_projection, 1, GL_FALSE, glm::value_ptr(*in.projection));
    sent.view_projection = *in.projection;
  }
  glUniformMatrix4fv(shader.model, 1, GL_FALSE, glm::value_ptr(in.model));
  if (in.lit) {
    glUniformMatrix3fv(shader.normal_matrix, 1, GL_FALSE, glm::value_ptr(in.normal_matrix));
    if (sent.eye != in.eye) {
      glUniform4fv(shader.eye, 1, glm::value_ptr(in.eye));
      sent.eye = in.eye;
    }
  }
  if (sent.uv_scale != in.uv_scale) {
    glUniform2fv(shader.uv_scale, 1, glm::value_ptr(in.uv_scale));
    sent.uv_scale = in.uv_scale;
  }
  if (sent.colour != in.colour) {
    glUniform4fv(shader.colour, 1, glm::value_ptr(in.colour));
    sent.colour = in.colour;
  }
  if (const int lit = in.lit ? 1 : 0; sent.lighting != lit) {
    glUniform1i(shader.lighting, lit);
    sent.lighting = lit;
  }
  if (const int test = alpha_test_ ? 1 : 0; sent.alpha_test != test) {
    glUniform1i(shader.alpha_test, test);
    sent.alpha_test = test;
  }
  if (bound_texture_ != in.texture) {
    glBindTexture(GL_TEXTURE_2D, in.texture);
    bound_texture_ = in.texture;
  }
}

}  // namespace trastes
