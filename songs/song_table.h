#pragma once

#include <optional>

namespace trastes {

/// One row of the built-in song table.
struct SongInfo {
  int number;          ///< 1 to 10; also the song's section in the best-hits store
  int declared_notes;  ///< the count every bar of the song is scaled by (not the chart's size)
  int backing_sound;   ///< sound asset of the backing track; its end ends the song
  int guitar_sound;    ///< sound asset of the guitar track that misses silence
  double velocidad;    ///< note speed, pixels per tick
  double desired_fps;  ///< tick rate, ticks per second of real time
  int frame_rate;      ///< frames per second of the game screen while the song plays
};

/// Number of built-in songs; songs are numbered 1 to kSongCount.
inline constexpr int kSongCount = 10;

/// The row of song `number`, or nothing when no such song exists.
std::optional<SongInfo> song_info(int number);

}  // namespace trastes
