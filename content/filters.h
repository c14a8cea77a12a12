#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/track_timing.h"

namespace trastes {

/// A one-pole low-pass filter (6 dB per octave).
class OnePoleLowPass {
 public:
  /// A filter with its corner at `cutoff_hz` at the track rate.
  explicit OnePoleLowPass(double cutoff_hz) { set_cutoff(cutoff_hz); }

  /// Moves the corner frequency.
  void set_cutoff(double cutoff_hz) {
    coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / kTrackRateHz);
  }

  /// Filters one sample.
  double process(double input) { return state_ += coefficient_ * (input - state_); }

 private:
  double coefficient_ = 1.0;
  double state_ = 0.0;
};

/// A state-variable filter (12 dB per octave) with low-, band- and high-pass outputs.
class StateVariableFilter {
 public:
  /// Outputs of one step.
  struct Output {
    double low;   ///< low-pass
    double band;  ///< band-pass
    double high;  ///< high-pass
  };

  /// A filter at `cutoff_hz` with resonance `q` (0.5 is no peak; larger rings).
  StateVariableFilter(double cutoff_hz, double q) : damping_(1.0 / q) { set_cutoff(cutoff_hz); }

  /// Moves the cutoff frequency (kept below a third of the track rate).
  void set_cutoff(double cutoff_hz) {
    const double limited = std::min(cutoff_hz, kTrackRateHz / 3.0);
    g_ = std::tan(std::numbers::pi * limited / kTrackRateHz);
    h_ = 1.0 / (1.0 + g_ * (g_ + damping_));
  }

  /// Filters one sample (topology-preserving transform, stable at any cutoff).
  Output process(double input) {
    const double high = (input - (damping_ + g_) * s1_ - s2_) * h_;
    const double band = g_ * high + s1_;
    s1_ = g_ * high + band;
    const double low = g_ * band + s2_;
    s2_ = g_ * band + low;
    return {low, band, high};
  }

 private:
  double damping_;
  double g_ = 0.0;
  double h_ = 1.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
};

/// A band-limited sawtooth oscillator (polyBLEP), -1 to 1.
class Sawtooth {
 public:
  /// An oscillator at `frequency_hz`, starting at phase `phase` (0 to 1).
  explicit Sawtooth(double frequency_hz, double phase = 0.0)
      : step_(frequency_hz / kTrackRateHz), phase_(phase) {}

  /// The next sample.
  double next() {
    double value = 2.0 * phase_ - 1.0;
    // Smooths the jump at the wrap so its harmonics do not fold back as noise.
    if (phase_ < step_) {
      const double t = phase_ / step_;
      value -= t + t - t * t - 1.0;
    } else if (phase_ > 1.0 - step_) {
      const double t = (phase_ - 1.0) / step_;
      value -= t * t + t + t + 1.0;
    }
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return value;
  }

 private:
  double step_;
  double phase_;
};

}  // namespace trastes
