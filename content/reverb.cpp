/*
 * Sends each sample through six damped delay loops side by side, then their sum through two more
 * delay stages in turn, and adds the scaled result to the output. The delay lines start silent in
 * every call, so a tail never carries over and a song's send has to come in one piece.
 */
#include "content/reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace trastes {
namespace {

// Delay lengths in samples at 48 kHz, mutually prime so that their echoes do not line up.
constexpr std::array<std::size_t, 6> kCombs{1213, 1297, 1389, 1451, 1559, 1627};
constexpr std::array<std::size_t, 2> kAllPasses{601, 467};

class Comb {
 public:
  Comb(std::size_t length, double feedback, double damping)
      : buffer_(length), feedback_(feedback), damping_(damping) {}
  double process(double input) {
    // Read before the slot is overwritten, this is the value stored buffer_.size() samples ago.
    const double out = buffer_[at_];
    low_ = out + damping_ * (low_ - out);  // the air takes the highs first
    buffer_[at_] = static_cast<float>(input + feedback_ * low_);
    at_ = at_ + 1 == buffer_.size() ? 0 : at_ + 1;
    return out;
  }

 private:
  std::vector<float> buffer_;
  double feedback_, damping_, low_ = 0.0;
  std::size_t at_ = 0;
};

class AllPass {
 public:
  explicit AllPass(std::size_t length) : buffer_(length) {}
  double process(double input) {
    const double delayed = buffer_[at_];
    const double out = delayed - 0.5 * input;
    buffer_[at_] = static_cast<float>(input + 0.5 * delayed);
    at_ = at_ + 1 == buffer_.size() ? 0 : at_ + 1;
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t at_ = 0;
};

}  // namespace

void add_reverb(std::span<const float> send, std::span<float> out, double size, double gain) {
  // Size 0 gives feedback 0.72 and damping 0.35, size 1 gives 0.92 and 0.20, so larger rooms ring
  // longer and brighter. Feedback must stay below 1 or the loops stop decaying.
  const double feedback = 0.72 + 0.2 * size;
  const double damping = 0.35 - 0.15 * size;
  std::vector<Comb> combs;
  for (const std::size_t length : kCombs) combs.emplace_back(length, feedback, damping);
  std::vector<AllPass> all_passes;
  for (const std::size_t length : kAllPasses) all_passes.emplace_back(length);
  const double scale = gain / static_cast<double>(kCombs.size());
  for (std::size_t i = 0; i < send.size() && i < out.size(); ++i) {
    double wet = 0.0;
    for (Comb& comb : combs) wet += comb.process(send[i]);
    for (AllPass& pass : all_passes) wet = pass.process(wet);
    out[i] += static_cast<float>(scale * wet);
  }
}

}  // namespace trastes
