// Draws the game screen's scene again and again through the GL ES renderer and prints how long a
// frame takes: the calls from begin_frame to the last shape (the CPU side: on a software GL this
// includes its vertex work), end_frame, and the whole frame until the GL has finished drawing.
// Usage: gles_frame_timing [FRAMES] [PNG of the last frame] [ASSETS folder; else made-up textures]
#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gles/gles_renderer.h"
#include "platform/texture_numbers.h"
#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

using Clock = std::chrono::steady_clock;

// Textures of a realistic size: a pattern with a transparent border.
void write_textures(const testing::TestAssets& assets) {
  // Writes one PNG for each required texture number, under the name the renderer looks for in its
  // assets folder.
  constexpr int kSide = 256;
  for (const int n : kRequiredTextures) {
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>(y * kSide + x) * 4];
        const bool border = x < 16 || y < 16 || x >= kSide - 16 || y >= kSide - 16;
        // Squares of 32 pixels alternate between 128 and 255 in red, and the number n shifts them:
        // at x = 40, y = 0, texture 0 gets 255 and texture 1 gets 128.
        p[0] = static_cast<std::uint8_t>(128 + 127 * ((x / 32 + y / 32 + n) % 2));
        p[1] = static_cast<std::uint8_t>(x);
        p[2] = static_cast<std::uint8_t>(y);
        // Only textures numbered 9 and up get the 16-pixel transparent border; the lower ones,
        // used here on boxes and the neck, stay opaque.
        p[3] = border && n >= 9 ? 0 : 255;
      }
    }
    assets.write_png("textures/" + std::to_string(n) + ".png", kSide, kSide, rgba);
  }
}

// One frame of the game screen in the middle of a song.
void draw_game_frame(Renderer& r, int frame) {
  // The warm-up frames are negative, and the cast wraps them: frame -10 gives 246.
  r.begin_frame({static_cast<std::uint8_t>(frame % 200), 0, 200});
  r.set_camera({240, 864, 550}, {240, 290, 0}, {0, 0, 1});
  // All six go to light number 1, each definition replacing the one before, so the shapes are
  // drawn with the last position.
  for (const Vec3 light : {Vec3{240, 384, 500}, Vec3{-48, 384, 500}, Vec3{528, 48, 500},
                           Vec3{0, 240, 500}, Vec3{240, 720, 500}, Vec3{240, 720, 500}}) {
    r.define_point_light(1, light, 40000, kWhite);
    r.enable_light(1, true);
  }
  // Backdrop and panel.
  r.set_alpha(0.8);
  r.set_alpha_test(true);
  // Transforms and colours stay set until changed, so every group resets its transform before the
  // next one sets its own.
  r.transform_reset();
  r.transform_rotate_x(45);
  r.set_colour(kWhite);
  r.draw_floor({-450, -1250, -298}, {930, 1014, -300}, 14, 1, 1);
  r.set_alpha(1);
  r.draw_floor({-450, -1000, -296}, {930, -550, -299}, 9, 1, 1);
  r.transform_reset();
  // Hit targets.
  const double lanes[] = {96, 240, 384};
  const Rgb lane_colours[] = {{255, 0, 0}, {255, 0, 255}, {255, 255, 0}};
  for (int lane = 0; lane < 3; ++lane) {
    r.set_colour({207, 216, 220});
    r.transform_translate(lanes[lane], 720, 0);
    r.draw_box({-45, -45, 15.5}, {45, 45, 16}, 1 + 2 * lane, 1, 1);
    r.transform_reset();
  }
  // Rails, lane lines, neck.
  for (const double x : {0.0, 480.0}) {
    r.set_colour({64, 64, 64});
    r.transform_translate(x, 0, 0);
    r.draw_box({-10, -380, 0}, {10, 800, 0}, 0, 1, 1);
    r.transform_reset();
  }
  for (const double x : lanes) {
    r.set_colour(kWhite);
    r.transform_translate(x, 0, 0);
    r.draw_box({-2, -400, 0}, {2, 680, 0.5}, kNoTexture, 1, 1);
    r.transform_reset();
  }
  r.transform_rotate_x(90);
  r.draw_cylinder({-20, 1, 800}, {500, 60, -400}, 8, 1, 1, 24);
  r.transform_reset();
  // Progress strip and its bars.
  r.transform_rotate_x(45);
  r.draw_floor({-200, -750, -292}, {680, -650, -292}, 10, 1, 1);
  r.set_colour(kBlack);
  // The strip, the black bar and the green one lie at -292, -295 and -294: sharing one height,
  // they would fight for the same depth.
  r.draw_floor({-192, -748, -295}, {400, -652, -295}, kNoTexture, 1, 1);
  r.set_colour({0, 128, 0});
  r.draw_floor({-192, -748, -294}, {300, -652, -294}, kNoTexture, 1, 1);
  r.transform_reset();
  // Fret bars.
  for (int i = 0; i < 4; ++i) {
    r.set_colour({207, 216, 220});
    // The bars stand 300 apart and move one unit a frame, wrapping at 300. Bar 0 reaches -101 at
    // frame 299, and at frame 300 bar 1 stands at -100, so the row seems to move on without a
    // jump.
    r.transform_translate(240, -400 + 300 * i + frame % 300, 0);
    r.draw_box({-230, 0, 0}, {230, 15, 2}, 7, 1, 1);
    r.transform_reset();
  }
  // Notes, and two rings.
  for (int i = 0; i < 40; ++i) {
    const int lane = i % 3;
    r.set_colour(lane_colours[lane]);
    // From frame 0 on, the notes keep between -400 and 849, 29 apart and moving 7 a frame. Each
    // has its own transform, which makes this loop the bulk of the frame's separate shapes.
    r.transform_translate(lanes[lane], -400 + (i * 29 + frame * 7) % 1250, 0);
    r.draw_cylinder({-45, -45, 0}, {45, 45, 15}, kNoTexture, 1, 1, 24);
    r.transform_reset();
  }
  r.set_colour({255, 0, 0});
  r.draw_cylinder({96 - 60, 720 - 60, 0}, {96 + 60, 720 + 60, 15}, kNoTexture, 1, 1, 24);
  r.set_colour({128, 0, 128});
  r.draw_cylinder({240 - 55, 720 - 55, 0}, {240 + 55, 720 + 55, 15}, kNoTexture, 1, 1, 24);
  // The time label.
  r.set_colour(kWhite);
  r.transform_rotate_x(45);
  r.set_font("font0");
  r.draw_text(200, -425, "1:25");
  // Leaves the alpha test off and no transform set, so that each frame starts from the same state.
  r.set_alpha_test(false);
  r.transform_reset();
}

// Takes a copy, since sorting must not disturb the caller's samples. The list must not be empty;
// with an even count this is the upper middle value, the 151st of 300.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // With 300 samples and p = 0.9 this picks index 270. The minimum keeps p = 1 inside the list.
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Returns the process's exit code: 1 when there is no GL context or the PNG cannot be written,
// otherwise 0.
int run(int frames, const char* png, const char* assets_dir) {
  std::string why;
  if (!testing::gl_context_available(why)) {
    std::fprintf(stderr, "gles_frame_timing: %s\n", why.c_str());
    return 1;
  }
  // Declared before the renderer, so it outlives the renderer that may be reading from its folder.
  testing::TestAssets assets;
  write_textures(assets);
  GlesRenderer renderer(assets_dir ? std::filesystem::path(assets_dir) : assets.dir());
  renderer.set_display_size({testing::kWindowWidth, testing::kWindowHeight});
  // These settings hold for all frames and are made once, outside the timed part.
  renderer.start_3d();
  renderer.set_perspective(true);
  renderer.set_lighting(true);
  renderer.set_smooth_shading(true);
  renderer.set_ambient({64, 64, 64});

  std::vector<double> cpu_ms, end_ms, total_ms;
  const auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  for (int i = -10; i < frames; ++i) {  // ten frames to warm up
    const auto start = Clock::now();
    draw_game_frame(renderer, i);
    const auto submitted = Clock::now();
    renderer.end_frame();
    const auto ended = Clock::now();
    // GL calls may return before their work is done. Waiting here makes the total cover the
    // drawing itself, and keeps one frame's leftover work out of the next one's times.
    glFinish();
    const auto done = Clock::now();
    // The warm-up frames are drawn in full but not recorded, so first-use costs stay out of the
    // figures.
    if (i < 0) continue;
    cpu_ms.push_back(ms(start, submitted));
    end_ms.push_back(ms(submitted, ended));
    total_ms.push_back(ms(start, done));
  }
  std::printf("%s, %d x %d, %d frames\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              testing::kWindowWidth, testing::kWindowHeight, frames);
  const auto report = [](const char* what, const std::vector<double>& v) {
    std::printf("%-28s median %.3f ms, 90th percentile %.3f ms\n", what, median(v),
                percentile(v, 0.9));
  };
  report("begin_frame to last shape:", cpu_ms);
  report("end_frame:", end_ms);
  report("whole frame, drawn:", total_ms);
  // An empty PNG argument counts as none, which allows an assets folder to be given without saving
  // a picture.
  if (png && *png) {
    int width = 0, height = 0;
    const auto pixels = renderer.read_pixels(width, height);
    if (!stbi_write_png(png, width, height, 4, pixels.data(), width * 4)) {
      std::fprintf(stderr, "gles_frame_timing: cannot write %s\n", png);
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace trastes

int main(int argc, char** argv) {
  // A count that is not a number reads as 0 and is raised to 1, so median and percentile always
  // have a sample.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  return trastes::run(frames, argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
}
