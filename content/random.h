#pragma once

#include <cstdint>

namespace trastes {

/// A small deterministic generator, so that every build makes the same assets on every machine.
class Random {
 public:
  /// A generator whose sequence is fixed by `seed`.
  explicit Random(std::uint64_t seed)
      : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  /// The next 64 random bits (splitmix64).
  std::uint64_t next_bits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// A uniform number in [0, 1).
  double unit() { return static_cast<double>(next_bits() >> 11) * 0x1.0p-53; }

  /// A uniform number in [-1, 1).
  double signed_unit() { return 2.0 * unit() - 1.0; }

 private:
  std::uint64_t state_;
};

/// A hash of integer coordinates to [0, 1), for noise that depends only on where it is asked.
inline double hash_unit(std::int64_t x, std::int64_t y, std::uint64_t seed) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                    seed * 0x165667B19E3779F9ull;
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
  h ^= h >> 32;
  return static_cast<double>(h >> 11) * 0x1.0p-53;
}

}  // namespace trastes
