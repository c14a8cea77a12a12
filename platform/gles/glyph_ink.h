#pragma once

#include <optional>
#include <span>
#include <string>

namespace trastes {

/// Why the TrueType font in `bytes`, which font_problem has found safe to rasterise, would leave
/// a drawn character without ink: the first printable character but the space whose outline,
/// inside the box the rasteriser draws it in, covers nothing. Nothing when every one shows.
std::optional<std::string> blank_glyph_problem(std::span<const unsigned char> bytes);

}  // namespace trastes
