/*
 * Steps a 64-bit state and scales its scrambled output into reals.
 */
#include "engine/random.h"

namespace trastes {

std::uint64_t Random::next() {
  // splitmix64: small, fast and the same everywhere.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::uniform(double low, double high) {
  const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
  const double value = low + unit * (high - low);
  // Rounding can lift the sum to high itself, so that case gives low.
  return value < high ? value : low;
}

}  // namespace trastes
