#pragma once

#include <span>
#include <vector>

namespace trastes::test {

/// The long-term spectrum of a track: its power averaged over the whole track (Hann windows
/// of 16384 samples, half overlapping) in `bands` log-spaced bands from `low_hz` to
/// `high_hz`, in dB, each band the mean power of the bins whose centres fall in it.
std::vector<double> band_spectrum_db(std::span<const float> samples, int rate_hz, int bands,
                                     double low_hz, double high_hz);

/// `spectrum` minus its own mean, so that two tracks compare by shape, not loudness.
std::vector<double> without_mean(std::vector<double> spectrum);

/// Root-mean-square difference of two vectors of one length.
double rms_difference(std::span<const double> a, std::span<const double> b);

}  // namespace trastes::test
