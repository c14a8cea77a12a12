/*
 * Renders both tracks first and then masters them in place, because their levels are set against
 * each other and their sum.
 */
#include "content/song_tracks.h"

#include "content/backing_track.h"
#include "content/guitar_track.h"
#include "content/track_mastering.h"

namespace trastes {

SongTracks render_song_tracks(int song) {
  SongTracks tracks{render_backing_track(song), render_guitar_track(song)};
  master_song(tracks.backing, tracks.guitar);
  return tracks;
}

}  // namespace trastes
