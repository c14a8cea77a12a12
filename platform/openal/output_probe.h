#pragma once

#include <cstdint>

namespace trastes {

/// What a short spell of mixing showed: how far the wall clock moved and how far the output's
/// own clock (the sound it has taken) moved in the same span, in nanoseconds.
struct MixingSpell {
  std::int64_t wall_ns = 0;
  std::int64_t output_ns = 0;
};

/// True when the output fell behind the wall clock during `spell` by more than one period of
/// `period_ns`: it stood waiting for sound, or its mixer came so late that a card would have.
/// The output's clock moves a period at a time, so up to one period short is only where the
/// spell began and ended between two of its steps.
inline bool ran_dry(const MixingSpell& spell, std::int64_t period_ns) {
  // What the two readings may differ by besides the output's steps: the few microseconds
  // between reading one clock and the other, and a sound card's drift.
  constexpr std::int64_t kReadingSlackNs = 1'000'000;
  return spell.wall_ns - spell.output_ns > period_ns + kReadingSlackNs;
}

}  // namespace trastes
