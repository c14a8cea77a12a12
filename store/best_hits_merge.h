#pragma once

#include <string>
#include <string_view>

namespace trastes {

/// The file of bests to keep when two copies of it met: `saved` (what another copy of the game
/// saved meanwhile) with each song's best raised to ours where ours is greater, so that neither
/// copy's bests are lost. A saved copy that the game cannot read or rewrite gives way to ours.
std::string merge_best_hits(std::string_view ours, std::string_view saved);

}  // namespace trastes
