#pragma once

#include <cstdint>

namespace trastes {

/// Length in microseconds of sound asset `sound` (a song's backing or guitar track), as its
/// song's arrangement lays it out; 0 for a sound no song uses.
std::int64_t track_length_us(int sound);

}  // namespace trastes
