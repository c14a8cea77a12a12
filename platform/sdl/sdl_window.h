#pragma once

#include <SDL.h>

#include <filesystem>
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

  /// The size of what is drawn, in pixels.
  DisplaySize drawable_size() const;
  /// Display pixels per window unit: above 1 on high-density screens.
  double density() const;
  /// Shows the frame just drawn.
  void present();
  /// Whether the window is shown (not minimised).
  bool visible() const;

  /// The per-user folder where the game keeps its files.
  static std::filesystem::path data_folder();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace trastes
