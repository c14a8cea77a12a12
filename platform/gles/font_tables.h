#pragma once

#include <optional>
#include <span>
#include <string>

namespace trastes {

/// First printable ASCII character and how many there are: the glyphs the game draws.
inline constexpr int kFirstDrawnCharacter = 32;
inline constexpr int kDrawnCharacters = 95;

/// Why the TrueType font in `bytes` cannot be rasterised safely or would leave text unseen, or
/// nothing when it draws: every table, offset and glyph outline the rasteriser reads for the
/// drawn characters lies inside the file, each drawn character has a glyph, and each but the
/// space leaves ink (blank_glyph_problem).
std::optional<std::string> font_problem(std::span<const unsigned char> bytes);

/// A drawn character as the font's problems name it: 'A'.
std::string character_name(int code);

}  // namespace trastes
