#pragma once

#include <optional>
#include <span>
#include <string>

namespace trastes {

/// First printable ASCII character and how many there are: the glyphs the game draws.
inline constexpr int kFirstDrawnCharacter = 32;
inline constexpr int kDrawnCharacters = 95;

/// Why the TrueType font in `bytes` cannot be rasterised safely, or nothing when it can: every
/// table, offset and glyph outline the rasteriser reads for the drawn characters lies inside the
/// file, and each drawn character has a glyph.
std::optional<std::string> font_problem(std::span<const unsigned char> bytes);

}  // namespace trastes
