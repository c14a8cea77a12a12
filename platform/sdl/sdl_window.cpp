/*
 * Opens the game's window with its OpenGL ES context, answers questions about its size and
 * display, and finds the folder for the game's files. The constructor works in a fixed order:
 * video subsystem, hints and context attributes, window, context; the destructor undoes this
 * backwards. xdg_data_home() decides only from the two lookups it is given, so it can run without
 * the real environment; data_folder() passes it the real ones and creates the folders.
 */
#include "platform/sdl/sdl_window.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/quiet_stderr.h"

namespace trastes {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// SDL falls back to a window nobody sees when no window system answers; the player should hear
// that there is no display rather than watch nothing happen.
bool no_display(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name(driver);
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A driver reached by SDL's fallback counts as no display, but the same one named in
  // SDL_VIDEODRIVER was wanted: "dummy" passes only when the variable says "dummy".
  return (name == "offscreen" || name == "dummy") && (asked == nullptr || name != asked);
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, DisplaySize size, bool fullscreen) {
  int started = 0;
  {
    // The window systems SDL tries first print their own complaints when they are absent.
    const QuietStandardError quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0 || no_display(SDL_GetCurrentVideoDriver())) {
    // The destructor does not run when the constructor throws, so a subsystem that did start is
    // shut down here.
    if (started == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(
        "no display to open the game's window on: run it on a desktop, or under xvfb-run");
  }
  // Double taps reach the game as two touches; the mouse is read on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes Android's back button arrive as the key SDLK_AC_BACK, which SdlInput reads, instead of
  // leaving the game.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  // This kind of full screen keeps the desktop's own video mode, so `size` does not set the
  // resolution.
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width_px, size.height_px, flags);
  if (!window_) fail("cannot open the window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Released by hand, since a throwing constructor skips the destructor.
    SDL_DestroyWindow(window_);
    fail("cannot create an OpenGL ES 3.0 context");
  }
  // The game paces its own frames; vsync would fight that pacing.
  SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it draws to, and both before the subsystem that made them.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::resize(DisplaySize size) {
  if (size.width_px <= 0 || size.height_px <= 0) return false;
  // The mask includes SDL's plain full-screen bit, so either kind of full screen refuses.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return false;
  SDL_SetWindowSize(window_, size.width_px, size.height_px);
  int w = 0, h = 0;
  // SDL_SetWindowSize reports nothing, so reading the size back is how a refusal shows.
  SDL_GetWindowSize(window_, &w, &h);
  return w == size.width_px && h == size.height_px;
}

DisplaySize SdlWindow::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

double SdlWindow::refresh_hz() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // The rate is unknown when the window's display cannot be found, when its mode cannot be read,
  // or when SDL gives 0 for an unspecified rate.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

double SdlWindow::density() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A drawable 2160 pixels wide in a window 1080 units wide gives 2. A width of 0 gives 1 instead
  // of a division by zero.
  return w > 0 ? static_cast<double>(drawable_size().width_px) / w : 1.0;
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::visible() const {
  // Both bits must be clear; a window merely covered by others still counts as visible.
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

std::optional<std::filesystem::path> SdlWindow::xdg_data_home(
    const std::function<const char*(const char*)>& environment,
    const std::function<std::optional<std::string>()>& password_home) {
  // Null, empty and relative values all fail, so each falls through to the next source.
  const auto absolute = [](const char* path) { return path && path[0] == '/'; };
  if (const char* data = environment("XDG_DATA_HOME"); absolute(data)) return data;
  std::optional<std::filesystem::path> home;
  // The password database is asked only when HOME is of no use. A HOME of /home/player ends as
  // /home/player/.local/share.
  if (const char* from_environment = environment("HOME"); absolute(from_environment)) {
    home = from_environment;
  } else if (const auto from_database = password_home();
             from_database && absolute(from_database->c_str())) {
    home = *from_database;
  }
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

std::filesystem::path SdlWindow::data_folder() {
#if defined(__unix__) && !defined(__ANDROID__)
  // The library's own lookup takes a relative XDG_DATA_HOME, which would scatter the store
  // under whatever folder the game was started in, and gives up without HOME.
  const auto password_home = []() -> std::optional<std::string> {
    const passwd* user = ::getpwuid(::getuid());
    if (!user || !user->pw_dir) return std::nullopt;
    // Copied into a string, because getpwuid's record may be overwritten by a later call.
    return user->pw_dir;
  };
  const auto variable = [](const char* name) { return std::getenv(name); };
  const auto base = xdg_data_home(variable, password_home);
  if (!base) {
    throw std::runtime_error(
        "cannot find the folder for the game's files: no XDG_DATA_HOME, no HOME and no home "
        "folder in the password database");
  }
  const std::filesystem::path folder = *base / "trastes" / "trastes";
  std::filesystem::path made;
  // mkdir makes one level at a time, so the path is built up from the root: /, /data,
  // /data/trastes and so on. Levels already there answer EEXIST and are passed over; new ones are
  // open to the user alone.
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::runtime_error("cannot create the folder " + made.string() + ": " +
                               std::strerror(errno));
    }
  }
  return folder;
#else
  char* path = SDL_GetPrefPath("trastes", "trastes");
  if (!path) fail("cannot find the folder for the game's files");
  std::filesystem::path folder(path);
  // SDL allocated the string, so SDL frees it, after the path has taken its copy.
  SDL_free(path);
  return folder;
#endif
}

}  // namespace trastes
