/*
 * Gives the GL tests one shared OpenGL ES context and throwaway asset folders. The first call to
 * gl_context_available builds the context in a function-local static, so later calls reuse it or
 * report the same stored failure. Each TestAssets object fills a folder of its own and deletes it
 * when destroyed.
 */
#include "tests/gles/gl_test_support.h"

#include <SDL.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <stdexcept>

#include "platform/texture_numbers.h"
#include "tests/gles/square_font.h"

namespace trastes::testing {
namespace {

struct Context {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::string failure;

  Context() {
    // The hint must precede SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = std::string("SDL's offscreen video driver does not start: ") + SDL_GetError();
      return;
    }
    // SDL reads these attributes when creating the window and context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("gles test", 0, 0, kWindowWidth, kWindowHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      failure = std::string("no GL window on the offscreen driver: ") + SDL_GetError();
      return;
    }
    gl = SDL_GL_CreateContext(window);
    if (!gl) failure = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
  }

  ~Context() {
    // Released in reverse order of creation; the checks cover a constructor that returned early.
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

bool gl_context_available(std::string& why) {
  static Context context;
  why = context.failure;
  return context.gl != nullptr;
}

TestAssets::TestAssets() {
  std::string pattern = (std::filesystem::temp_directory_path() / "trastes_gles_XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the assets");
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "textures");
  std::filesystem::create_directories(dir_ / "images");
  std::filesystem::create_directories(dir_ / "fonts");
  const std::vector<std::uint8_t> white(2 * 2 * 4, 255);
  for (const int n : kRequiredTextures) {
    write_png(std::filesystem::path("textures") / (std::to_string(n) + ".png"), 2, 2, white);
  }
  write_square_font(dir_ / "fonts" / "font0.ttf");
}

TestAssets::~TestAssets() {
  std::error_code ignored;
  // With an error_code, filesystem errors are not thrown out of the destructor.
  std::filesystem::remove_all(dir_, ignored);
}

void TestAssets::write_png(const std::filesystem::path& relative, int width, int height,
                           const std::vector<std::uint8_t>& rgba) const {
  const std::string file = (dir_ / relative).string();
  // Rows are tightly packed, so `rgba` must hold width * height * 4 bytes: 16 for a 2 × 2 image.
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    throw std::runtime_error("cannot write " + file);
  }
}

}  // namespace trastes::testing
