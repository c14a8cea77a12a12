#pragma once

#include <filesystem>

namespace trastes::testing {

/// Metrics of the font write_square_font makes, in font units (y up from the baseline).
struct SquareFont {
  static constexpr int kUnitsPerEm = 1000;
  static constexpr int kAscent = 800;
  static constexpr int kDescent = -200;
  static constexpr int kAdvance = 600;  ///< every glyph, the space included
  static constexpr int kLeft = 50;      ///< the square of every visible glyph: x 50 to 550,
  static constexpr int kRight = 550;    ///< y 0 to 700
  static constexpr int kTop = 700;
};

/// Writes a TrueType font in which every printable ASCII character but the space is one filled
/// square, so that a test knows exactly where text covers the screen.
void write_square_font(const std::filesystem::path& file);

}  // namespace trastes::testing
