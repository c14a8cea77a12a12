#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/gles/font_tables.h"

namespace trastes {

/// How far one digit advances the pen, in plane units: the results screen steps its number by
/// this much per digit.
inline constexpr float kDigitAdvance = 35;

/// One glyph of laid-out text: its quad relative to the text's top-left corner (plane units,
/// y down) and its place in the atlas (texture coordinates).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// The bytes of the TrueType font file `file`, checked (font_problem); throws std::runtime_error
/// "cannot read font FILE: why" when it is missing, no font file (platform/asset_file.h), not a
/// font or damaged.
std::vector<unsigned char> read_font(const std::filesystem::path& file);

/// The printable ASCII glyphs of a TrueType font, rasterised into one coverage bitmap at the
/// size where a digit advances kDigitAdvance units.
class GlyphAtlas {
 public:
  /// Rasterises the font in `file`; throws as read_font does.
  explicit GlyphAtlas(const std::filesystem::path& file);

  /// Size of the bitmap in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Coverage, one byte a pixel, top row first.
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }

  /// The quads of `text` with its top-left corner at (0, 0); '\n' starts a new line, and bytes
  /// outside printable ASCII are skipped.
  std::vector<GlyphQuad> layout(std::string_view text) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, plane units
    float u0, v0, u1, v1;
    float advance;
  };
  static constexpr int kFirst = kFirstDrawnCharacter;
  static constexpr int kCount = kDrawnCharacters;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> coverage_;
  std::array<Glyph, kCount> glyphs_{};
  float ascent_ = 0;
  float line_height_ = 0;
};

}  // namespace trastes
