#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/display.h"

namespace trastes {

/// The desktop window with its OpenGL ES 3.0 context.
class SdlWindow {
 public:
  /// Opens a resizable portrait window of `size`, or a full-screen one; throws on failure.
  SdlWindow(const std::string& title, DisplaySize size, bool fullscreen);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Asks the window system for a window of `size`; false where it refuses (full screen, or a
  /// window manager that keeps its own size).
  bool resize(DisplaySize size);
  /// The size of what is drawn, in pixels.
  DisplaySize drawable_size() const;
  /// Display pixels per window unit: above 1 on high-density screens.
  double density() const;
  /// How many times a second the window's display refreshes; 60 where it does not say.
  double refresh_hz() const;
  /// Shows the frame just drawn.
  void present();
  /// Whether the window is shown (not minimised).
  bool visible() const;

  /// The per-user folder where the game keeps its files, made if it is not there yet; throws
  /// when there is none.
  static std::filesystem::path data_folder();
  /// Where a desktop Unix keeps per-user data: `XDG_DATA_HOME` when it is an absolute path (the
  /// XDG rule ignores a relative one), else `.local/share` in the home folder, which is `HOME`
  /// when that is absolute, else the `password_home` of the user's entry in the password
  /// database; nothing when no home is known. `environment` reads a variable, or gives null.
  static std::optional<std::filesystem::path> xdg_data_home(
      const std::function<const char*(const char*)>& environment,
      const std::function<std::optional<std::string>()>& password_home);

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace trastes
