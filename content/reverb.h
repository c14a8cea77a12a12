#pragma once

#include <span>

namespace trastes {

/// The room of a song: a mono reverb of parallel damped combs into series all-passes.
/// `size` (0 to 1) goes from a small room to a hall; the returned tail is the wet signal only.
void add_reverb(std::span<const float> send, std::span<float> out, double size, double gain);

}  // namespace trastes
