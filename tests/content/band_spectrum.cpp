/*
 * Measures how a track's energy spreads over log-spaced frequency bands, and how far two such
 * spectra lie apart. The samples are cut into overlapping windows, each faded at its ends and
 * Fourier-transformed; the bin powers gathered over the windows are then grouped into bands in dB.
 * To compare two tracks by shape, pass each spectrum through without_mean and both results to
 * rms_difference, with the same band settings for each.
 */
#include "tests/content/band_spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace trastes::test {
namespace {

// Must stay a power of two, as fft requires; a larger value narrows the bins but needs longer
// tracks.
constexpr std::size_t kWindow = 16384;

// In-place radix-2 transform; `data.size()` is a power of two.
void fft(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  // j follows i with its bits reversed: for n = 8, i = 1, 2, 3 give j = 4, 2, 6. The i < j test
  // swaps each pair once instead of swapping it back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> turn(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> even = data[start + k];
        const std::complex<double> odd = data[start + k + length / 2] * w;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        w *= turn;
      }
    }
  }
}

}  // namespace

std::vector<double> band_spectrum_db(std::span<const float> samples, int rate_hz, int bands,
                                     double low_hz, double high_hz) {
  if (samples.size() < kWindow) throw std::invalid_argument("track shorter than one window");
  std::vector<double> hann(kWindow);
  for (std::size_t i = 0; i < kWindow; ++i)
    hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kWindow);
  std::vector<double> power(kWindow / 2 + 1, 0.0);
  std::vector<std::complex<double>> frame(kWindow);
  for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow / 2) {
    for (std::size_t i = 0; i < kWindow; ++i) frame[i] = samples[start + i] * hann[i];
    fft(frame);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(frame[k]);
  }
  const double bin_hz = static_cast<double>(rate_hz) / kWindow;
  // The bands share one frequency ratio: four from 100 to 1600 Hz give 2, with edges at 100, 200,
  // 400, 800 and 1600.
  const double ratio = std::pow(high_hz / low_hz, 1.0 / bands);
  std::vector<double> spectrum;
  for (int b = 0; b < bands; ++b) {
    const double from = low_hz * std::pow(ratio, b), to = from * ratio;
    double sum = 0.0;
    int count = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
      const double hz = static_cast<double>(k) * bin_hz;
      if (hz >= from && hz < to) {
        sum += power[k];
        ++count;
      }
    }
    if (count == 0) throw std::invalid_argument("a band narrower than one bin");
    // The tiny addend keeps silence finite, at -300 dB.
    spectrum.push_back(10.0 * std::log10(sum / count + 1e-30));
  }
  return spectrum;
}

std::vector<double> without_mean(std::vector<double> spectrum) {
  const double mean =
      std::accumulate(spectrum.begin(), spectrum.end(), 0.0) / static_cast<double>(spectrum.size());
  for (double& value : spectrum) value -= mean;
  return spectrum;
}

// `b` must be at least as long as `a`.
double rms_difference(std::span<const double> a, std::span<const double> b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

}  // namespace trastes::test
