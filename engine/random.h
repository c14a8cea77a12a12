#pragma once

#include <cstdint>

namespace trastes {

/// Uniform random reals from a seeded generator: the same seed gives the same sequence on every
/// machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  /// A real drawn uniformly from [low, high).
  double uniform(double low, double high);

 private:
  std::uint64_t next();
  std::uint64_t state_;
};

}  // namespace trastes
