/*
 * Finds the song that owns a sound and takes the length from its arrangement.
 */
#include "songs/track_lengths.h"

#include "common/click_track.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {

std::int64_t track_length_us(int sound) {
  if (sound == kClickSound) return kClickTrackUs;
  for (int song = 1; song <= kSongCount; ++song) {
    // The loop stays within the table, so the optional holds a row.
    const SongInfo info = *song_info(song);
    if (info.backing_sound == sound || info.guitar_sound == sound) {
      return arrangement_of(song).track_length_us;
    }
  }
  return 0;
}

}  // namespace trastes
