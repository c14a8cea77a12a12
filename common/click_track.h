#pragma once

#include <cstdint>

namespace trastes {

/// The calibration's click track, sound 20: a steady click at 100 beats a minute, as the content
/// generator writes it and the calibration counts its beats.
inline constexpr int kClickSound = 20;
inline constexpr std::int64_t kClickBeatUs = 600'000;       ///< 100 beats a minute
inline constexpr std::int64_t kClickFirstBeatUs = 200'000;  ///< the first click, into the track
inline constexpr int kClickLeadInBeats = 4;                 ///< heard before any tap counts
inline constexpr int kClickTaps = 16;                       ///< taps a calibration takes
/// Beats in the track: the lead-in, a beat for each tap and some to spare for taps missed.
inline constexpr int kClickBeats = kClickLeadInBeats + kClickTaps + 8;
/// The track's length: the last beat and half a second after it.
inline constexpr std::int64_t kClickTrackUs =
    kClickFirstBeatUs + (kClickBeats - 1) * kClickBeatUs + 500'000;

/// Where beat `beat` (0 the first) lies in the click track.
constexpr std::int64_t click_beat_us(int beat) { return kClickFirstBeatUs + beat * kClickBeatUs; }

}  // namespace trastes
