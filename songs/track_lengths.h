#pragma once

#include <cstdint>

namespace trastes {

/// Length in microseconds of sound asset `sound` (a song's backing or guitar track, as its
/// song's arrangement lays it out, or the calibration's click track); 0 for any other.
std::int64_t track_length_us(int sound);

}  // namespace trastes
