#pragma once

#include <span>
#include <vector>

namespace trastes {

/// A copy of the TrueType font `font` that draws only the characters `codes` (Unicode), the
/// same as the font does, in a fraction of its bytes: every other glyph's outline is left out
/// (the glyphs keep their numbers and metrics, so nothing else changes), and the tables the
/// game never reads go (kerning and glyph substitution, which it does not use, and the glyph
/// names). Throws std::runtime_error when `font` is not a TrueType font it can read.
std::vector<unsigned char> subset_font(std::span<const unsigned char> font,
                                       std::span<const int> codes);

}  // namespace trastes
