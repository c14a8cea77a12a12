#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trastes::testing {

/// Size of the hidden window the GL tests draw in, the game's default display.
inline constexpr int kWindowWidth = 540;
inline constexpr int kWindowHeight = 972;

/// Makes, at the first call, the GL ES 3.0 context of the tests: a hidden window on SDL's
/// offscreen video driver (EGL, no display server) with a 24-bit depth buffer, kept current
/// until the program ends. False when it cannot be made, with the reason in `why`.
bool gl_context_available(std::string& why);

/// A temporary assets folder laid out as the game's: textures 0 to 10 and 14 (plain white),
/// fonts/font0.ttf (every glyph a square, see SquareFont). Removed with the object.
class TestAssets {
 public:
  /// Makes the folder under the system's temporary folder; throws when it cannot.
  TestAssets();
  ~TestAssets();
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;

  /// The folder.
  const std::filesystem::path& dir() const { return dir_; }
  /// Writes an RGBA image of `width` × `height` (top row first) as a PNG at `relative`.
  void write_png(const std::filesystem::path& relative, int width, int height,
                 const std::vector<std::uint8_t>& rgba) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace trastes::testing
