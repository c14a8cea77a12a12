/*
 * Keeps the built-in songs as constant rows and hands out copies by number.
 */
#include "songs/song_table.h"

#include <array>

namespace trastes {
namespace {

// Song n must stay at index n - 1: the lookup goes by position and does not compare the number
// field.
constexpr std::array<SongInfo, kSongCount> kSongs{{
    {1, 127, 1, 0, 16, 27, 27},
    {2, 186, 2, 3, 20, 27, 30},
    {3, 174, 4, 5, 20, 30, 30},
    {4, 274, 6, 7, 24, 30, 30},
    {5, 289, 8, 9, 24, 30, 30},
    {6, 566, 10, 11, 20, 30, 30},
    {7, 384, 12, 13, 20, 30, 30},
    {8, 347, 14, 16, 24, 30, 30},
    {9, 306, 15, 17, 24, 30, 30},
    {10, 210, 18, 19, 20, 30, 30},
}};

}  // namespace

std::optional<SongInfo> song_info(int number) {
  if (number < 1 || number > kSongCount) return std::nullopt;
  return kSongs[static_cast<std::size_t>(number - 1)];
}

}  // namespace trastes
