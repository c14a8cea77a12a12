#pragma once

#include <cstdint>
#include <span>

#include "content/random.h"
#include "content/song_style.h"

namespace trastes {

/// Adds one stroke of the song's extra percussion; `accent` plays it harder and, for the
/// tuned ones, on the higher drum.
void add_percussion(std::span<float> track, std::int64_t start_sample, Percussion kind, double gain,
                    bool accent, Random& random);

}  // namespace trastes
